#pragma once
// Orange turner: flies its path shifted to its own x, then turns back up when it is low on
// the screen or flies on down when it is high.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_07V : public ET_JET_01 {
public:
    static ET_JET_07V* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;
    void enemyAircraftFire(float dt) override;
    void moveDone() override;
    void selfDestroy();
};
