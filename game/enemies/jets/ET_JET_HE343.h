#pragma once
// Spinning raider: zigzags down in five sweeps with a burst of three after each, then dives
// at the craft. Twice as tough as its entry says; contact still costs what the entry says.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_HE343 : public ET_JET_01 {
public:
    static ET_JET_HE343* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;

    void methodForParsingPath() override;
    void enemyAircraftLogic(float dt) override;
    void moveDone() override;
    void selfDestroy();
    void startFire();
    void fire(float dt);

    int spinDirection = 1;
    int burstCount = 0;
};
