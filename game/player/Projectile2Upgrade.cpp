#include "player/Projectile2Upgrade.h"

Projectile2Upgrade* Projectile2Upgrade::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = new Projectile2Upgrade();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    delete shot;
    return nullptr;
}

bool Projectile2Upgrade::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
