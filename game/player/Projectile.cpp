#include "player/Projectile.h"

Projectile* Projectile::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = new Projectile();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    delete shot;
    return nullptr;
}

bool Projectile::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
