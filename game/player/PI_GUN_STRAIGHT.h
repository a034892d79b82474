#pragma once
// The weapon pickup that starts on the laser icon.
#include "player/PI_GUN_FLUSH.h"

class PI_GUN_STRAIGHT : public DropOf<PI_GUN_STRAIGHT, PI_GUN_FLUSH, kLaserItem> {};
