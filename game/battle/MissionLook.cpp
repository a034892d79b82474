#include "battle/MissionLook.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Each mission number keeps its floor and tint in every campaign; the endless mode has its own.
const MissionLook kMissionLooks[] = {
    {{10, 20, 50}, "Images/gridTileInfinity.png"},  // 0: endless mode
    {{0, 30, 40}, "Images/gridTileSquare.png"},    {{40, 5, 35}, "Images/gridTileCruces.png"},
    {{40, 28, 0}, "Images/gridTileUnarmed.png"},   {{0, 30, 5}, "Images/gridTileInsane.png"},
    {{50, 0, 10}, "Images/gridTileZombie.png"},    {{25, 25, 40}, "Images/gridTileStar.png"},
    {{60, 30, 0}, "Images/gridTileInfinity.png"},  {{70, 0, 0}, "Images/gridTileInfinity.png"},
};

// Per campaign step past easy: red added, blue taken, then the whole tint brightened. The
// tints are dim (the floor is drawn additively), so small steps read well.
constexpr int kWarmRed = 12;
constexpr int kCoolBlue = 5;
constexpr float kBrighten = 0.22f;

int campaignStep(const std::string& difficulty) {
    if (difficulty == "normal") return 1;
    if (difficulty == "hard") return 2;
    return 0;
}

unsigned char shifted(int channel, int add, float gain) {
    const float v = std::round(static_cast<float>(std::max(0, channel + add)) * gain);
    return static_cast<unsigned char>(std::min(255.0f, v));
}

}  // namespace

bool findMissionLook(const std::string& difficulty, int mission, MissionLook& look) {
    if (mission < 0 || mission >= static_cast<int>(std::size(kMissionLooks))) return false;
    look = kMissionLooks[mission];
    const int step = campaignStep(difficulty);
    if (step == 0) return true;
    const float gain = 1.0f + kBrighten * static_cast<float>(step);
    look.tint = eng::Color3B(shifted(look.tint.r, kWarmRed * step, gain), shifted(look.tint.g, 0, gain),
                             shifted(look.tint.b, -kCoolBlue * step, gain));
    return true;
}
