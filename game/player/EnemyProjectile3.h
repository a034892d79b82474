#pragma once
// A fast spinning enemy bullet of the bosses and the battleship.
#include "player/EnemyProjectile.h"

class EnemyProjectile3 : public EnemyProjectile {
public:
    static EnemyProjectile3* createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);
    bool initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);
    // Per-frame spin, one and a half turns a second clockwise; the flight is unchanged.
    void rotation(float dt);
    static constexpr float kSpinDegreesPerSecond = 540;

    static constexpr const char* kImage = "Images/enemyBullet.png";
    static constexpr int kDamage = 25;
};
