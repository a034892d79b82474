#pragma once
// An upgraded wingman's bullet. Flies straight at its angle until its tail is on the top edge.
#include "player/ProjectileBase.h"

class Projectile2Upgrade : public ProjectileBase {
public:
    // Fired from `position` at `angle` degrees clockwise from straight up; auto-released, or
    // null when its picture cannot be loaded.
    static Projectile2Upgrade* createProjectileAtPostion(const eng::Vec2& position, float angle);
    bool initProjectileAtPostion(const eng::Vec2& position, float angle);

    static constexpr const char* kImage = "Images/bullet2.png";
    static constexpr float kScale = 1.1f;
    static constexpr int kDamage = 200;
    static constexpr float kSpeed = 760;
};
