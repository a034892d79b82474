/*
 * Takes an upgraded wingman's bullet from its pool, sets it flying and returns it auto-released,
 * or null when its init fails.
 */
#include "player/Projectile2Upgrade.h"
#include "player/ShotPool.h"

Projectile2Upgrade* Projectile2Upgrade::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = ShotPool::take<Projectile2Upgrade>();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    // Leaves just the pool's reference, which takeFree requires.
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool Projectile2Upgrade::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
