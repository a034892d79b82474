#pragma once
// The aircraft boss: hops between four waypoints over the upper screen; after each hop either
// rings and a spiral from its nose or two counter-turning streams from its wing guns, then
// aimed pairs from under its wings.
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

class ET_BOSS3 : public EnemyAircraft {
public:
    static ET_BOSS3* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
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
    int shotCount2 = 0;  // aimed volleys fired
};
