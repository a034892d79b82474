/*
 * Turns a gun towards the fighter on every logic tick and fires timed volleys at it. The volley
 * timer advances only while the turret is on the screen; once it passes the interval, a volley
 * starts and fire counts its shots until the type's number is reached. Position and parent are
 * left to the caller.
 */
#include "enemies/bosses/ET_BOSS5_TURRET.h"

#include <cmath>

#include "battle/BattleRoster.h"
#include "enemies/bosses/BossPatterns.h"
#include "enemies/jets/ET_JET_01.h"
#include "player/EnemyProjectile2.h"

namespace {
constexpr const char* kBurstKey = "burst";
constexpr float kBarrelLength = 24;
constexpr float kDegreesPerRadian = 57.29578f;
struct TurretKind {
    float volleyEvery;  // seconds on the screen between volleys
    float shotEvery;    // seconds between the shots of a volley (0: a single shot at once)
    int shots;
};
constexpr TurretKind kKinds[3] = {{1.0f, 0, 1}, {2.0f, 0.5f, 2}, {3.0f, 0.3f, 5}};

// A type outside 0 to 2 gets the last kind, so the table is not read out of bounds.
const TurretKind& kindOf(int type) { return kKinds[type < 0 || type > 2 ? 2 : type]; }
}  // namespace

ET_BOSS5_TURRET* ET_BOSS5_TURRET::enemyAircraftWithInfo(int type) {
    auto* turret = new ET_BOSS5_TURRET();
    if (!eng::autoreleaseIfInit(turret, turret->initWithFile("Images/enemy/turret.png"))) return nullptr;
    turret->setColor(eng::Color3B(185, 185, 245));
    turret->initFireType(type);
    turret->defineShape();
    turret->setNoContact(true);
    return turret;
}

void ET_BOSS5_TURRET::initFireType(int type) {
    scheduleLogic();
    turretType = type;
    setFireInterval(kindOf(type).volleyEvery);
    setFireTimer(fireInterval());  // the first volley as soon as it is on the screen
}

void ET_BOSS5_TURRET::enemyAircraftLogic(float dt) {
    eng::Vec2 unit;
    double distance = 0;
    ET_JET_01::aimAtFighter(getBattlePosition(), unit, distance);
    // A rotation of 0 stands for a barrel pointing straight down: the direction (0, -1) gives 90 -
    // 90 = 0.
    setRotation(-std::atan2(unit.y, unit.x) * kDegreesPerRadian - 90);

    const eng::Vec2 p = getWorldPosition();
    const eng::Size win = boss::winSize();
    if (p.x < 0 || p.x > win.width || p.y < 0 || p.y > win.height) return;
    advanceFireTimer(dt);
    // The timer is set to exactly the interval at the start, so the first on-screen tick with any
    // time in it passes this strict test.
    if (!(fireTimer() > fireInterval())) return;
    setFireTimer(0);
    burstCount = 0;
    const TurretKind& kind = kindOf(turretType);
    // The longest volley, five shots 0.3 seconds apart, takes about 1.5 seconds of its
    // three-second interval, so it is over before burstCount is reset for the next.
    if (kind.shotEvery > 0) schedule([this](float t) { fire(t); }, kBurstKey, kind.shotEvery);
    else fire(0);
}

void ET_BOSS5_TURRET::fire(float) {
    // Counted even without a fighter, so a volley with no target still comes to its end.
    ++burstCount;
    if (Fighter* fighter = BattleRoster::current().fighter()) {
        eng::Vec2 unit;
        double distance = 0;
        const eng::Vec2 p = getBattlePosition();
        ET_JET_01::aimAtFighter(p, unit, distance);
        // The bullet starts at the muzzle, 24 units from the centre along the aim.
        EnemyProjectile2::createProjectileAtPostion(p + unit * kBarrelLength, fighter->getPosition());
    }
    if (burstCount >= kindOf(turretType).shots) {
        burstCount = 0;
        unschedule(kBurstKey);
    }
}
