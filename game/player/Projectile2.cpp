#include "player/Projectile2.h"

Projectile2* Projectile2::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = new Projectile2();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    delete shot;
    return nullptr;
}

bool Projectile2::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
