#include "player/TraceLaserUpgrade.h"

#include "player/ShotPool.h"

TraceLaserUpgrade* TraceLaserUpgrade::createProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    auto* laser = ShotPool::take<TraceLaserUpgrade>();
    if (laser->initProjectileAtPostion(position, force)) {
        laser->autorelease();
        return laser;
    }
    laser->release();
    ShotPool::giveBack(laser);
    return nullptr;
}

bool TraceLaserUpgrade::initProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    return initTraceLaser(position, force, kDamage, kBladeStroke);
}
