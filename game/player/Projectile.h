#pragma once
// The main gun's bullet below upgrade level 2. Flies straight at its angle until its tail is on the top edge.
#include "player/ProjectileBase.h"

class Projectile : public ProjectileBase {
public:
    // Fired from `position` at `angle` degrees clockwise from straight up; auto-released, or
    // null when its picture cannot be loaded.
    static Projectile* createProjectileAtPostion(const eng::Vec2& position, float angle);
    bool initProjectileAtPostion(const eng::Vec2& position, float angle);

    static constexpr const char* kImage = "Images/bullet.png";
    static constexpr float kScale = 1.0f;
    static constexpr int kDamage = 50;
    static constexpr float kSpeed = 900;
};
