#pragma once
// Cyan jet: its one aimed shot is the heavier bullet.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_06 : public ET_JET_01 {
public:
    static ET_JET_06* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
    // One heavier shot at the craft.
    void enemyAircraftFire(float dt) override;
};
