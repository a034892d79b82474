/*
 * Gives the inherited jet the frame enemy5.png and a magenta tint, leaving its path and timers as
 * they are.
 */
#include "enemies/jets/ET_JET_05.h"

ET_JET_05* ET_JET_05::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_05>(info, parent);
}

bool ET_JET_05::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy5.png", eng::Color3B(255, 0, 255), info, parent);
}
