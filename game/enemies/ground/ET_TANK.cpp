/*
 * Makes a tank by running the shared turret setup with another tint and then replacing its hit
 * points and score.
 */
#include "enemies/ground/ET_TANK.h"

#include "engine/base/Ref.h"

void ET_TANK::spawnFromScript(const ScriptEntry& entry, int variant) {
    enemyAircraftWithInfo(entry.attribute, variant, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

ET_TANK* ET_TANK::enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score) {
    auto* tank = new ET_TANK();
    return eng::autoreleaseIfInit(tank, tank->initEnemyAircraftWithInfo(info, type, hitPoint, score));
}

bool ET_TANK::initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int scriptHitPoint, int tankScore) {
    if (!initTurret(eng::Color3B(245, 185, 155), info, type)) return false;
    // `initTurret` has already set both values from the attributes, so these calls must come after
    // it to win.
    setScore(tankScore);
    startWithHitPoints(static_cast<float>(scriptHitPoint));
    return true;
}
