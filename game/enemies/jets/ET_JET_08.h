#pragma once
// Grey gunner: fires a heavier shot at the craft every 1.5 s while it is on the screen.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_08 : public ET_JET_01 {
public:
    static ET_JET_08* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
    void enemyAircraftFire(float dt) override;
};
