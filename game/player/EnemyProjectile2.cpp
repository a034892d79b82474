/*
 * Builds the common enemy bullet on a shot from ShotPool, autoreleased on success or released and
 * handed back on failure; a battle speed of 300 gives 240 here.
 */
#include "player/EnemyProjectile2.h"
#include "player/ShotPool.h"

EnemyProjectile2* EnemyProjectile2::createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    auto* shot = ShotPool::take<EnemyProjectile2>();
    if (shot->initProjectileAtPostion(from, to)) {
        shot->autorelease();
        return shot;
    }
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool EnemyProjectile2::initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    return initEnemyBullet(kImage, kDamage, static_cast<float>(battleBulletSpeed() * 0.8), from, to);
}
