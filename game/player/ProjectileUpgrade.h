#pragma once
// The main gun's heavier bullet from upgrade level 2. Flies straight at its angle until its tail is on the top edge.
#include "player/ProjectileBase.h"

class ProjectileUpgrade : public ProjectileBase {
public:
    // Fired from `position` at `angle` degrees clockwise from straight up; auto-released, or
    // null when its picture cannot be loaded.
    static ProjectileUpgrade* createProjectileAtPostion(const eng::Vec2& position, float angle);
    bool initProjectileAtPostion(const eng::Vec2& position, float angle);

    static constexpr const char* kImage = "Images/bullet.png";
    static constexpr float kScale = 1.25f;
    static constexpr int kDamage = 100;
    static constexpr float kSpeed = 900;
};
