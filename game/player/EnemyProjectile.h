#pragma once
// An enemy bullet: flies from its muzzle along the line to the aim point and on past it,
// 1.5 screen heights in all. Listed among the enemy bullets the collision pass tests. This
// class is the plain kind and the base of the others (player/ProjectileKinds.h).
#include "player/ProjectileBase.h"

struct EnemyBulletKind;

class EnemyProjectile : public ProjectileBase {
public:
    static EnemyProjectile* createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);
    bool initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to);

    // Out of the enemy bullet list and out of the scene.
    void removeProjectileAnimated(bool animated) override;

    // The battle's enemy bullet speed in points per second (0 outside a battle).
    static int battleBulletSpeed();

protected:
    // The kind's picture, damage, speed and spin. A bullet aimed at its own muzzle goes straight down.
    bool initEnemyBullet(const EnemyBulletKind& kind, const eng::Vec2& from, const eng::Vec2& to);
};
