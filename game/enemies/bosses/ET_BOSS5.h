#pragma once
// The heavy fighter boss: hops like the other flying bosses, with rings, side streams and aimed
// bursts of its own, and carries a gun turret on its back that keeps firing at the craft.
#include "battle/LevelScript.h"
#include "enemies/bosses/FlyingBoss.h"

class ET_BOSS5 : public FlyingBoss {
public:
    static constexpr const char* kImage = "Images/enemy/boss5.png";
    ET_BOSS5();
    static ET_BOSS5* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    // The spawner's maker: the entry's attributes with its summed "hp" and "score".
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    // Room for its turret as a child, made at the battle's load.
    static void prepareForBattle();

    // The flying boss, then its back turret.
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) override;
};
