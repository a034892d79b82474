#pragma once
// The fifth boss: hops between four waypoints; after each hop either a spiral of rings from
// its nose turning one way then the other, or four streams from its side guns; then three
// aimed bursts.
#include "battle/LevelScript.h"
#include "enemies/bosses/FlyingBoss.h"

class ET_BOSS4 : public FlyingBoss {
public:
    static constexpr const char* kImage = "Images/enemy/boss4.png";
    ET_BOSS4();
    static ET_BOSS4* enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);
    // The spawner's maker: the entry's attributes with its summed "hp" and "score".
    static void spawnFromScript(const ScriptEntry& entry, int variant);
};
