/*
 * Makes a jet that fires one EnemyProjectile2 and, when its path ends, dives at the craft and then
 * removes itself.
 */
#include "enemies/jets/ET_JET_07.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile2.h"

ET_JET_07* ET_JET_07::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_07>(info, parent);
}

bool ET_JET_07::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy7.png", eng::Color3B(180, 106, 255), info, parent);
}

void ET_JET_07::enemyAircraftFire(float) { fireOnceAtFighter<EnemyProjectile2>(); }

void ET_JET_07::moveDone() {
    // A null dive means the jet has already gone, so there is nothing left to run.
    if (eng::MoveTo* dive = diveAtFighter(2, 1.5))
        runAction(eng::Sequence::create(dive, eng::CallFunc::create([this]() { selfDestroy(); })));
}

// Not animated, so it lowers the squadron's count without dropping the pickup.
void ET_JET_07::selfDestroy() { removeEnemyAircraftAnimated(false); }
