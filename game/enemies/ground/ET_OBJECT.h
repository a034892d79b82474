#pragma once
// A passive object on the floor: rides it down the screen, never fires, and leaves its score
// and its own pickup when shot. The craft flies over it.
#include "battle/LevelScript.h"
#include "enemies/jets/ET_JET_01.h"

class ET_OBJECT : public ET_JET_01 {
public:
    // Made by the spawner from a script entry; `variant` is the entry kind's type.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    static ET_OBJECT* enemyAircraftWithInfo(const ScriptAttributes& info);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info);

    // Lists the object, reads the entry and starts its ride down with the floor.
    void initInfo(const ScriptAttributes& info);
    // The object keeps its angle: nothing to do each frame.
    void enemyAircraftLogic(float dt) override;
    // Its own pickup when shot; no squadron to count down.
    void removeEnemyAircraftAnimated(bool animated) override;

    static constexpr const char* kImage = "Images/enemy/object.png";
};
