#pragma once
// A mid-boss that zigzags down the screen in steps, tilting towards the middle, firing an
// aimed burst after each step and, while stepping, a ring (type 0) or a spiral (type 1).
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

class ET_MID_BOSS : public EnemyAircraft {
public:
    // Made by the spawner from a script entry; `variant` is the entry kind's type.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    static ET_MID_BOSS* enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);

    void initInfo(const ScriptAttributes& info, int type);
    // One step of the zigzag; gone once half its height below the screen.
    void movePath();
    // The aimed burst, if on the screen.
    void startFire();
    void fire(float dt);
    // The ring of eight, if on the screen.
    void startFire2();
    void fire2(float dt);
    // One volley of the spiral.
    void fire3(float dt);

    void defineShape() override;
    // Tilts towards a point far below the screen's middle, at most 18 degrees.
    void enemyAircraftLogic(float dt) override;
    void methodForParsingPath() override;

    int bossType = 0;
    int shotCount = 0;      // shared by the aimed burst and the spiral
    int sideDirection = 0;  // -1 heading right, +1 heading left

    static constexpr const char* kImage = "Images/enemy/midboss1.png";
    static constexpr const char* kAimedBurstKey = "aimedBurst";
    static constexpr const char* kMidMoveRingKey = "midMoveRing";
    static constexpr const char* kSpiralKey = "spiral";
};
