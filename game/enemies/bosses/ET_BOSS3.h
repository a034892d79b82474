#pragma once
// The aircraft boss: hops between four waypoints over the upper screen; after each hop either
// rings and a spiral from its nose or two counter-turning streams from its wing guns, then
// aimed pairs from under its wings.
#include "battle/LevelScript.h"
#include "enemies/bosses/FlyingBoss.h"

class ET_BOSS3 : public FlyingBoss {
public:
    static constexpr const char* kImage = "Images/enemy/boss3.png";
    ET_BOSS3();
    static ET_BOSS3* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    // The spawner's maker: the entry's attributes with its summed "hp" and "score".
    static void spawnFromScript(const ScriptEntry& entry, int variant);
};
