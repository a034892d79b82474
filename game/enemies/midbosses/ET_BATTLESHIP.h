#pragma once
// A spinning battleship that flies its path and, while on the screen, fires rings of eight:
// one every second (type 0) or three in quick turns every three seconds (type 1).
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

class ET_BATTLESHIP : public EnemyAircraft {
public:
    // Made by the spawner from a script entry; `variant` is the entry kind's type.
    static void spawnFromScript(const ScriptEntry& entry, int variant);
    static ET_BATTLESHIP* enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score);

    void initInfo(const ScriptAttributes& info, int type);
    // The ship's volley, if on the screen.
    void fire(float dt);
    // One ring of the type 1 volley, each turned further.
    void fire2(float dt);

    void defineShape() override;
    // Spins a turn and a half a second, whatever its heading.
    void enemyAircraftLogic(float dt) override;

    int bossType = 0;
    int shotCount = 0;

    static constexpr const char* kImage = "Images/enemy/battleship.png";
    static constexpr const char* kRingsKey = "rings";
    static constexpr const char* kQuickRingsKey = "quickRings";
};
