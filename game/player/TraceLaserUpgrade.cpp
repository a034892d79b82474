/*
 * Launches the upgraded laser from its own pool; kDamage and kBladeStroke here are this class's
 * 400 and 10, not TraceLaser's.
 */
#include "player/TraceLaserUpgrade.h"

#include "player/ShotPool.h"

TraceLaserUpgrade* TraceLaserUpgrade::createProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    return ShotPool::launch<TraceLaserUpgrade>(position, force);
}

bool TraceLaserUpgrade::initProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    return initTraceLaser(position, force, kDamage, kBladeStroke);
}
