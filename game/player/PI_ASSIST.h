#pragma once
// The weapon pickup that starts on the homing (drone) icon.
#include "player/PI_GUN_FLUSH.h"

class PI_ASSIST : public DropOf<PI_ASSIST, PI_GUN_FLUSH, kHomingItem> {};
