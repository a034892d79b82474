#include "player/TraceLaserUpgrade.h"

TraceLaserUpgrade* TraceLaserUpgrade::createProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    auto* laser = new TraceLaserUpgrade();
    if (laser->initProjectileAtPostion(position, force)) {
        laser->autorelease();
        return laser;
    }
    delete laser;
    return nullptr;
}

bool TraceLaserUpgrade::initProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    return initTraceLaser(position, force, kDamage, kBladeStroke);
}
