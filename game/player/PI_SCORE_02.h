#pragma once
// A score medal worth 700 points.
#include "player/PI_SCORE_01.h"

class PI_SCORE_02 : public PI_SCORE_01 {
public:
    static PI_SCORE_02* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position) {
        return initMedal(position, 700, eng::Color3B(255, 255, 128));
    }
};
