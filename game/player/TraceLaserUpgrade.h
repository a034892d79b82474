#pragma once
// An upgraded drone's homing laser: more damage, a wider trail.
#include "player/TraceLaser.h"

class TraceLaserUpgrade : public TraceLaser {
public:
    static constexpr int kDamage = 400;
    static constexpr float kBladeStroke = 10;

    static TraceLaserUpgrade* createProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force);
    bool initProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force);
};
