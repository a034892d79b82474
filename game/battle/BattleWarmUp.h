#pragma once
// Made once while a battle loads: the shots and explosion systems a busy battle has in flight
// at once wait in their pools, so neither the first volleys nor a laser pickup allocate or
// load a picture during play.
void warmUpBattlePools();
