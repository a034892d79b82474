#pragma once
// Spinning sweeper: zigzags down the whole screen, slowly, with a burst of five after each
// sweep. Half again as tough as its entry says.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_HOX : public ET_JET_01 {
public:
    static ET_JET_HOX* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;

    void methodForParsingPath() override;
    void enemyAircraftLogic(float dt) override;
    void startFire();
    void fire(float dt);
    // Sweeps enough to cross a window `height` points high.
    static int legsForHeight(float height);

    int spinDirection = 1;
    int burstCount = 0;
};
