#pragma once
// What every ground unit does with its entry and the floor: the same attributes, the floor's
// speed, and one straight ride from above the screen to below it.
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"

namespace ground_ride {

// Above and below the window, where a unit appears and where it leaves.
constexpr float kMargin = 160;

// pos_x, pos_y, path, hit_point, path_align, score and item; the speed is the floor's.
void readEntry(EnemyAircraft& unit, const ScriptAttributes& info);
// Places the unit above the screen and runs its ride down, then moveDone. A unit off the
// screen's width, or on a floor that does not move, leaves at once.
void rideDown(EnemyAircraft& unit);

}  // namespace ground_ride
