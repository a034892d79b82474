/*
 * Makes the jet of enemy6.png and swaps its shot for one EnemyProjectile2; while there is no
 * craft, the fire timer keeps running and tries again.
 */
#include "enemies/jets/ET_JET_06.h"

#include "player/EnemyProjectile2.h"

ET_JET_06* ET_JET_06::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_06>(info, parent);
}

bool ET_JET_06::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy6.png", eng::Color3B(0, 255, 255), info, parent);
}

void ET_JET_06::enemyAircraftFire(float) { fireOnceAtFighter<EnemyProjectile2>(); }
