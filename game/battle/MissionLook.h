#pragma once
// The look of a battle: the floor tile of each mission number and the tint the floor is drawn
// in, shifted warmer and brighter on the harder campaigns so the campaign shows at a glance.
#include <string>

#include "engine/base/Color.h"

struct MissionLook {
    eng::Color3B tint;
    const char* tile = nullptr;
};

// The look of `mission` (0 to 8; 0 is the endless mode) in campaign `difficulty`. "normal" and
// "hard" shift the mission's own tint; any other name ("easy", "infinity") keeps it. The tile
// is the mission's in every campaign. False for a mission without a look.
bool findMissionLook(const std::string& difficulty, int mission, MissionLook& look);
