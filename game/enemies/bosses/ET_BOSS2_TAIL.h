#pragma once
// The segmented boss's tail: follows like a body segment but never fires.
#include "enemies/bosses/ET_BOSS2_BODY.h"

class ET_BOSS2_TAIL : public ET_BOSS2_BODY {
public:
    static constexpr const char* kImage = "Images/enemy/boss2_tail.png";
    static ET_BOSS2_TAIL* enemyAircraftWithInfo(int hitPoint, int score, ET_BOSS2_HEAD* head, int followDistance,
                                                int segmentIndex);
    bool initEnemyAircraftWithInfo(int hitPoint, int score, ET_BOSS2_HEAD* head, int followDistance, int segmentIndex);
};
