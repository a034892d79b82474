/*
 * Builds the fast enemy bullet on a shot from ShotPool, autoreleased on success or released and
 * handed back on failure; a battle speed of 300 gives 360 here.
 */
#include "player/EnemyProjectile4.h"
#include "player/ShotPool.h"

EnemyProjectile4* EnemyProjectile4::createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    auto* shot = ShotPool::take<EnemyProjectile4>();
    if (shot->initProjectileAtPostion(from, to)) {
        shot->autorelease();
        return shot;
    }
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool EnemyProjectile4::initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    return initEnemyBullet(kImage, kDamage, static_cast<float>(battleBulletSpeed() * 1.2), from, to);
}
