#pragma once
// A gun on the floor: rides it down the screen, keeps its barrel on the craft and, while it
// is on the screen, fires single shots (type 0), pairs (type 1) or bursts of five (type 2).
#include "battle/LevelScript.h"
#include "enemies/jets/ET_JET_01.h"
#include "engine/base/Color.h"

class ET_TURRET : public ET_JET_01 {
public:
    // Made by the spawner from a script entry; `variant` is the entry kind's type.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    static ET_TURRET* enemyAircraftWithInfo(const ScriptAttributes& info, int type);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int type);

    // Lists the turret, reads the entry, sets its fire pattern and starts its ride down.
    void initInfo(const ScriptAttributes& info, int type);
    // Aims the barrel; on the screen, starts a volley when the pattern's period is up.
    void enemyAircraftLogic(float dt) override;
    // Its own pickup when shot; no squadron to count down.
    void removeEnemyAircraftAnimated(bool animated) override;
    // One shot from the barrel's end at the craft; stops the volley after its last shot.
    void fire(float dt);

    int turretType = 0;
    int burstCount = 0;

    static constexpr const char* kImage = "Images/enemy/turret.png";
    static constexpr const char* kFireKey = "fire";
    // Shots of one volley, per type.
    static int burstLength(int type);

protected:
    bool initTurret(const eng::Color3B& tint, const ScriptAttributes& info, int type);
};
