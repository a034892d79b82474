/*
 * Builds the spinning enemy bullet on a shot from ShotPool and returns null, with the shot handed
 * back, when setup fails; a battle speed of 300 gives 360.
 */
#include "player/EnemyProjectile3.h"
#include "player/ShotPool.h"

EnemyProjectile3* EnemyProjectile3::createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    auto* shot = ShotPool::take<EnemyProjectile3>();
    if (shot->initProjectileAtPostion(from, to)) {
        shot->autorelease();
        return shot;
    }
    shot->release();
    ShotPool::giveBack(shot);
    return nullptr;
}

bool EnemyProjectile3::initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    if (!initEnemyBullet(kImage, kDamage, static_cast<float>(battleBulletSpeed() * 1.2), from, to)) return false;
    // Started only after setup succeeds, so a failed shot returns to the pool without a spin
    // timer.
    schedule([this](float dt) { rotation(dt); }, "rotation", 0);
    return true;
}

void EnemyProjectile3::rotation(float dt) { setRotation(getRotation() + kSpinDegreesPerSecond * dt); }
