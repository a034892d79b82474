/*
 * Takes a main gun bullet from its pool, sets it flying and returns it auto-released, or null when
 * its init fails.
 */
#include "player/Projectile.h"
#include "player/ShotPool.h"

Projectile* Projectile::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = ShotPool::take<Projectile>();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    // Drops the count take() gave the caller.
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool Projectile::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
