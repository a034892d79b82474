#pragma once
// The segmented boss's head: snakes down and up the screen for ever, trailed by five body
// segments and a tail. After every curve the living body segments fire their fans in turn;
// once all five are wrecks the head fires spirals itself. Destroying the head ends the chain.
#include <vector>

#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "engine/base/Color.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/base/RefPtr.h"

class ET_BOSS2_HEAD : public EnemyAircraft {
public:
    static constexpr const char* kImage = "Images/enemy/boss2_head.png";
    static constexpr const char* kVolleyKey = "volley";
    static constexpr const char* kStartFireKey = "startFire";
    static constexpr int kSegmentCount = 6;  // five bodies and the tail

    static ET_BOSS2_HEAD* enemyAircraftWithInfo(int hitPoint, int score);
    bool initEnemyAircraftWithInfo(int hitPoint, int score);
    // The spawner's maker: the entry's summed "hp" and "score"; no other attribute is read.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    // The segments' tracks, made at the battle's load so the boss's arrival takes them.
    static void prepareSegmentTrails();

    // Adds the next piece of the chain behind the head.
    virtual void spawnBody(float dt);
    // Registers the piece, places it above the top left and starts its motion and logic.
    virtual void initInfo();
    // One spiral ring; ten in all, only while the head is on the screen.
    virtual void fire(float dt);
    // After every curve: the living body segments fan out half a second apart.
    virtual void startFire();

    void defineShape() override;
    void removeEnemyAircraftAnimated(bool animated) override;
    void methodForParsingPath() override;

    int fanSide = 0;
    int shotCount = 0;
    // Bodies 1 to 5, then the tail; from the recycled blocks, so the boss's arrival allocates nothing.
    using SegmentList = std::vector<eng::RefPtr<ET_BOSS2_HEAD>, eng::RecycledAllocator<eng::RefPtr<ET_BOSS2_HEAD>>>;
    SegmentList segments;

protected:
    // Picture on the battle layer, tinted; false when the picture cannot be had.
    bool initSprite(const char* image, const eng::Color3B& tint);
};
