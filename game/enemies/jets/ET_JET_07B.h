#pragma once
// Green striker: flies its path shifted to its own x and fires one heavier shot.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_07B : public ET_JET_01 {
public:
    static ET_JET_07B* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
    // One heavier shot at the craft.
    void enemyAircraftFire(float dt) override;
};
