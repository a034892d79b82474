#pragma once
// The gun turret on the heavy fighter boss's back: keeps its barrel on the craft and fires
// bursts while it is on the screen. It is not among the live enemies, so nothing can hit it;
// it goes with its boss.
#include "enemies/EnemyAircraft.h"

class ET_BOSS5_TURRET : public EnemyAircraft {
public:
    // `type` 0: one shot a second; 1: two shots every two seconds; 2: five every three seconds.
    static ET_BOSS5_TURRET* enemyAircraftWithInfo(int type);

    void enemyAircraftLogic(float dt) override;

    void initFireType(int type);
    void fire(float dt);

    int turretType = 0;
    int burstCount = 0;
};
