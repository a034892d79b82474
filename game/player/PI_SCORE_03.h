#pragma once
// A score medal worth 1000 points.
#include "player/PI_SCORE_01.h"

class PI_SCORE_03 : public PI_SCORE_01 {
public:
    static PI_SCORE_03* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position) {
        return initMedal(position, 1000, eng::Color3B(128, 128, 255));
    }
};
