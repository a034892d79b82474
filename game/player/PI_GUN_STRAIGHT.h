#pragma once
// The weapon pickup that starts on the laser icon.
#include "player/PI_GUN_FLUSH.h"

class PI_GUN_STRAIGHT : public PI_GUN_FLUSH {
public:
    static PI_GUN_STRAIGHT* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position) { return initWeaponItem(position, 1); }
};
