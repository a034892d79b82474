#pragma once
// A fast enemy bullet of the bosses and one jet kind.
#include "player/EnemyProjectile.h"

class EnemyProjectile4 : public EnemyProjectile {
public:
    static EnemyProjectile4* createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);
    bool initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);

    static constexpr const char* kImage = "Images/enemyBullet3.png";
    static constexpr int kDamage = 20;
};
