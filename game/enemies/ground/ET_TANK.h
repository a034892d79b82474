#pragma once
// A tank: a turret with its own tint, whose hit points and score come from its combination
// entry rather than its own attributes.
#include "enemies/ground/ET_TURRET.h"

class ET_TANK : public ET_TURRET {
public:
    // Made by the spawner from a script entry; `variant` is the entry kind's type.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    static ET_TANK* enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);
};
