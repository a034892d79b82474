#pragma once
// Violet diver: at the end of its path it dives at the craft and on off the screen.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_07 : public ET_JET_01 {
public:
    static ET_JET_07* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
    void enemyAircraftFire(float dt) override;
    // The dive: two screen heights along the line to the craft, faster than its cruise.
    void moveDone() override;
    void selfDestroy();
};
