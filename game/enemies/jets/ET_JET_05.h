#pragma once
// Magenta jet: flies and fires as the red one.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_05 : public ET_JET_01 {
public:
    static ET_JET_05* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
};
