#pragma once
// The weapon pickup that starts on the homing (drone) icon.
#include "player/PI_GUN_FLUSH.h"

class PI_ASSIST : public PI_GUN_FLUSH {
public:
    static PI_ASSIST* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position) { return initWeaponItem(position, 2); }
};
