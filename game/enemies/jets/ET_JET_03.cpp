/*
 * Makes a blue-tinted jet from enemy3.png; creation fails only when initJet cannot set up that
 * frame.
 */
#include "enemies/jets/ET_JET_03.h"

ET_JET_03* ET_JET_03::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_03>(info, parent);
}

bool ET_JET_03::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy3.png", eng::Color3B(82, 82, 255), info, parent);
}
