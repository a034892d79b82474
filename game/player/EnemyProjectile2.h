#pragma once
// The common enemy bullet of jets, turrets, mid-bosses and bosses; a little slower.
#include "player/EnemyProjectile.h"

class EnemyProjectile2 : public EnemyProjectile {
public:
    static EnemyProjectile2* createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);
    bool initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);

    static constexpr const char* kImage = "Images/enemyBullet2.png";
    static constexpr int kDamage = 25;
};
