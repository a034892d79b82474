/*
 * Takes a wingman's bullet from its pool, sets it flying and returns it auto-released, or null
 * when its init fails.
 */
#include "player/Projectile2.h"
#include "player/ShotPool.h"

Projectile2* Projectile2::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = ShotPool::take<Projectile2>();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    // Drops the caller's count; the pool's own stays.
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool Projectile2::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
