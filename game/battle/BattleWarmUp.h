#pragma once
#include "battle/LevelScript.h"

// Made once while a battle loads: the shots and explosion systems a busy battle has in flight
// at once wait in their pools, so neither the first volleys nor a laser pickup allocate or
// load a picture during play.
void warmUpBattlePools();
// Keeps memory ready for every enemy the mission's script sends out, bosses, mid-bosses and
// their parts included, so neither a new kind's first wave nor a boss's arrival allocates;
// and bullets for the mission's bullet speed (slower bullets stay out longer).
void prepareEnemiesOfScript(const LevelPaths& paths, int enemyBulletSpeed);
