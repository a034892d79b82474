#pragma once
// The heavy tank boss: tours the upper screen on two mirrored four-move routes, spinning while
// it moves. While it turns and moves it is a wide target firing aimed bursts; after each move
// it shrinks and fires rings, a short burst and then a rotating spiral.
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

class ET_BOSS1 : public EnemyAircraft {
public:
    static constexpr const char* kImage = "Images/enemy/boss1.png";
    static ET_BOSS1* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    // The spawner's maker: the entry's attributes with its summed "hp" and "score".
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);

    void defineShape() override;
    void methodForParsingPath() override;

    void initInfo(const ScriptAttributes& info);
    void startRotate1() { startRotate(0); }
    void startRotate2() { startRotate(1); }
    void startRotate3() { startRotate(2); }
    void startRotate4() { startRotate(3); }
    void startFire();
    void startFire2();
    void fire(float dt);
    void fire2(float dt);
    void fire3(float dt);

    float hitRadius() const;

    static constexpr float kSmallRadius = 40;
    static constexpr float kWideRadius = 140;

    int firePhase = 0;  // 1 while turning and moving, 2 after a move
    int shotCount = 0;
    int burstCount = 0;
    float legDuration[4] = {0, 0, 0, 0};

private:
    void startRotate(int leg);
    void setHitRadius(float radius);
};
