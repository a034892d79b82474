#pragma once
// Yellow jet: flies and fires as the red one.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_04 : public ET_JET_01 {
public:
    static ET_JET_04* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
};
