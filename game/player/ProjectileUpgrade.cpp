#include "player/ProjectileUpgrade.h"

ProjectileUpgrade* ProjectileUpgrade::createProjectileAtPostion(const eng::Vec2& position, float angle) {
    auto* shot = new ProjectileUpgrade();
    if (shot->initProjectileAtPostion(position, angle)) {
        shot->autorelease();
        return shot;
    }
    delete shot;
    return nullptr;
}

bool ProjectileUpgrade::initProjectileAtPostion(const eng::Vec2& position, float angle) {
    return initPlayerBullet(kImage, kScale, kDamage, kSpeed, position, angle);
}
