#pragma once
// Every bullet kind as data, and the named bullet classes built on a row: a class of its own
// per kind, so each kind has its pool and the battle log can name it. Bullets hit as points.
#include "engine/base/Geometry.h"
#include "player/EnemyProjectile.h"
#include "player/ProjectileBase.h"
#include "player/ShotPool.h"

// A bullet of the craft or a wingman: straight up at its angle until its tail is on the top edge.
struct CraftBulletKind {
    const char* image;
    float scale;
    int damage;
    float speed;  // points per second
};

// An enemy bullet: along the line to its aim point and on past it.
struct EnemyBulletKind {
    const char* image;
    int damage;
    double speedFactor;          // times the battle's enemy bullet speed
    float spinDegreesPerSecond;  // clockwise, the flight unchanged; 0 keeps its heading
};

// clang-format off
//                                              picture               scale damage speed
inline constexpr CraftBulletKind kMainGunBullet      {"Images/bullet.png",  1.0f,   50, 900};
inline constexpr CraftBulletKind kMainGunHeavyBullet {"Images/bullet.png",  1.25f, 100, 900};
inline constexpr CraftBulletKind kWingmanBullet      {"Images/bullet2.png", 0.8f,   80, 760};
inline constexpr CraftBulletKind kWingmanHeavyBullet {"Images/bullet2.png", 1.1f,  200, 760};

//                                               picture                    damage speed spin
inline constexpr EnemyBulletKind kPlainEnemyBullet   {"Images/enemyBullet.png",  20, 1.0,   0};
inline constexpr EnemyBulletKind kCommonEnemyBullet  {"Images/enemyBullet2.png", 25, 0.8,   0};
inline constexpr EnemyBulletKind kSpinningEnemyBullet{"Images/enemyBullet.png",  25, 1.2, 540};
inline constexpr EnemyBulletKind kFastEnemyBullet    {"Images/enemyBullet3.png", 20, 1.2,   0};
// clang-format on

// A craft bullet of kind `Kind`.
template <typename Self, const CraftBulletKind& Kind>
class CraftBullet : public ProjectileBase {
public:
    static constexpr const char* kImage = Kind.image;
    static constexpr float kScale = Kind.scale;
    // Fired from `position` at `angle` degrees clockwise from straight up; auto-released, or
    // null when its picture cannot be loaded.
    static Self* createProjectileAtPostion(const eng::Vec2& position, float angle) {
        return ShotPool::launch<Self>(position, angle);
    }
    bool initProjectileAtPostion(const eng::Vec2& position, float angle) {
        return initPlayerBullet(Kind, position, angle);
    }
};

// An enemy bullet of kind `Kind`; every enemy bullet is an EnemyProjectile.
template <typename Self, const EnemyBulletKind& Kind>
class EnemyBullet : public EnemyProjectile {
public:
    static constexpr const char* kImage = Kind.image;
    // From `from` towards `to`; auto-released, or null when its picture cannot be loaded.
    static Self* createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
        return ShotPool::launch<Self>(from, to);
    }
    bool initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) { return initEnemyBullet(Kind, from, to); }
};
