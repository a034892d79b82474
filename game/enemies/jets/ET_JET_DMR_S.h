#pragma once
// Spinning rammer: waits above the screen, then rushes at the craft again and again until it
// is shot down. It never fires.
#include "enemies/jets/ET_JET_01.h"

class ET_JET_DMR_S : public ET_JET_01 {
public:
    static ET_JET_DMR_S* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) override;

    void methodForParsingPath() override;
    void enemyAircraftLogic(float dt) override;
    // One rush: a 2 s wait, then two screen heights along the line to the craft.
    void movePath();

    int spinDirection = 1;
};
