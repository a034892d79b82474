/*
 * Makes a jet from the frame enemy2.png with a green tint, through the creation steps of
 * ET_JET_01.
 */
#include "enemies/jets/ET_JET_02.h"

ET_JET_02* ET_JET_02::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_02>(info, parent);
}

bool ET_JET_02::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy2.png", eng::Color3B(64, 255, 64), info, parent);
}
