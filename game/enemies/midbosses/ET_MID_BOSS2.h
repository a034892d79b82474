#pragma once
// A mid-boss that comes down to the upper quarter of the screen and then zigzags down on the
// side where it came in, firing five rings of eight after each step.
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

class ET_MID_BOSS2 : public EnemyAircraft {
public:
    // Made by the spawner from a script entry; `variant` is the entry kind's type.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    static ET_MID_BOSS2* enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);

    void initInfo(const ScriptAttributes& info, int type);
    // One step down on its own side; gone once half its height below the screen.
    void movePath();
    // The rings, if on the screen.
    void startFire();
    void fire(float dt);

    void defineShape() override;
    // The way in, to the middle of the upper quarter.
    void methodForParsingPath() override;

    int bossType = 0;  // kept from the entry; both variants fly and fire alike
    int shotCount = 0;

    static constexpr const char* kImage = "Images/enemy/midboss1.png";
    static constexpr const char* kRingsKey = "rings";
};
