/*
 * Supplies just the frame enemy4.png and a yellow tint; flight, fire and squadron counting are
 * inherited from ET_JET_01.
 */
#include "enemies/jets/ET_JET_04.h"

ET_JET_04* ET_JET_04::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_04>(info, parent);
}

bool ET_JET_04::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy4.png", eng::Color3B(255, 255, 64), info, parent);
}
