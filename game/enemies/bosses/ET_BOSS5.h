#pragma once
// The heavy fighter boss: hops like the other flying bosses, with rings, side streams and aimed
// bursts of its own, and carries a gun turret on its back that keeps firing at the craft.
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

class ET_BOSS5 : public EnemyAircraft {
public:
    static ET_BOSS5* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    // The spawner's maker: the entry's attributes with its summed "hp" and "score".
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    virtual bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);

    void defineShape() override;
    void methodForParsingPath() override;

    virtual void initInfo(const ScriptAttributes& info);
    virtual void fire(float dt);
    virtual void fire2(float dt);
    virtual void fire3(float dt);
    virtual void fire4(float dt);
    virtual void startFire();
    virtual void startFire2();

    int shotCount = 0;
    int shotCount2 = 0;  // aimed pairs fired in the current burst
    int burstRound = 0;  // aimed bursts fired
};
