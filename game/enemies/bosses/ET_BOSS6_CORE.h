#pragma once
// The core boss: a core carrying four side pods at its corners. It tours the upper screen,
// spinning between moves; the pods fire while they live, then the core fires spirals itself.
// Destroying the core takes the remaining pods with it.
#include <vector>

#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/bosses/ET_BOSS6_SIDE.h"
#include "engine/base/RefPtr.h"

class ET_BOSS6_CORE : public EnemyAircraft {
public:
    static constexpr const char* kImage = "Images/enemy/boss6_core.png";
    static constexpr const char* kSpiralKey = "spiral";
    static constexpr const char* kReverseSpiralKey = "reverseSpiral";

    // The entry's attributes are not read: the core flies its own tour.
    static ET_BOSS6_CORE* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    // The spawner's maker: the entry with its summed "hp" and "score".
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    // The pods' list and room for them as children, made at the battle's load.
    static void prepareForBattle();

    virtual void initInfo();
    // Spiral rings, turning one way (fire3) and then the other (fire4); 25 of each.
    virtual void fire3(float dt);
    virtual void fire4(float dt);
    // After every move: the pods open fire, or the core itself once they are all gone.
    virtual void startFire();

    void spawnSide();
    void startRotate1();
    void startRotate2();
    void startRotate3();
    void startRotate4();

    void defineShape() override;
    void removeEnemyAircraftAnimated(bool animated) override;
    void methodForParsingPath() override;

    int shotCount = 0;
    float legDuration[4] = {0, 0, 0, 0};
    std::vector<eng::RefPtr<ET_BOSS6_SIDE>> sides;  // in spawning order

private:
    // The spin that runs while the core waits for and makes move `leg` (0 to 3).
    void spinForLeg(int leg);
};
