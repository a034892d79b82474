/*
 * Takes a heavier main gun bullet from its pool, sets it flying and returns it auto-released, or
 * null when its init fails.
 */
#include "player/ProjectileUpgrade.h"
#include "player/ShotPool.h"

ProjectileUpgrade* ProjectileUpgrade::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = ShotPool::take<ProjectileUpgrade>();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    // Undoes the retain from take() before the shot waits again.
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool ProjectileUpgrade::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
