/*
 * Makes a jet of enemy8.png with one EnemyProjectile2 shot; the path shift is asked for at
 * creation because initJet already starts the flight.
 */
#include "enemies/jets/ET_JET_07B.h"

#include "player/EnemyProjectile2.h"

ET_JET_07B* ET_JET_07B::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_07B>(info, parent);
}

bool ET_JET_07B::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy8.png", eng::Color3B(127, 255, 97), info, parent, true);
}

void ET_JET_07B::enemyAircraftFire(float) { fireOnceAtFighter<EnemyProjectile2>(); }
