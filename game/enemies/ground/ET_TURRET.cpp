/*
 * Runs a floor gun that turns towards the craft each frame and fires volleys by type.
 * `enemyAircraftLogic` aims, advances the fire timer while the turret is inside the window, and
 * starts a volley when the period is up. A single shot is a direct call to `fire`; longer volleys
 * schedule it, and `fire` counts the shots and stops the timer itself.
 */
#include "enemies/ground/ET_TURRET.h"

#include <cmath>

#include "battle/BattleRoster.h"
#include "enemies/EnemyVolley.h"
#include "enemies/ground/GroundRide.h"
#include "engine/base/Ref.h"
#include "player/EnemyProjectile2.h"

namespace {
constexpr float kBarrelLength = 24;
constexpr double kDegreesPerRadian = 57.29577951308232;

struct Pattern {
    float period;       // from one volley's start to the next
    float shotSpacing;  // 0: the single shot goes at once
    int shots;
};
// Indexed by type. A volley must end before the next begins, since a new one resets the shared
// count: five shots 0.3 seconds apart take about 1.5 of the 3 seconds.
const Pattern kPatterns[] = {{1.5f, 0, 1}, {2.0f, 0.5f, 2}, {3.0f, 0.3f, 5}};

// A type outside 0 to 2, negative ones included, gets the burst of five rather than reading past
// the table.
const Pattern& patternOf(int type) { return kPatterns[type >= 0 && type <= 2 ? type : 2]; }

// Without a craft the turret aims at the origin, so callers need no null check.
eng::Vec2 fighterOrOrigin() {
    Fighter* fighter = BattleRoster::current().fighter();
    return fighter ? fighter->getPosition() : eng::Vec2(0, 0);
}
}  // namespace

int ET_TURRET::burstLength(int type) { return patternOf(type).shots; }

void ET_TURRET::spawnFromScript(const ScriptEntry& entry, int variant) {
    enemyAircraftWithInfo(entry.attribute, variant);
}

ET_TURRET* ET_TURRET::enemyAircraftWithInfo(const ScriptAttributes& info, int type) {
    auto* turret = new ET_TURRET();
    return eng::autoreleaseIfInit(turret, turret->initEnemyAircraftWithInfo(info, type));
}

bool ET_TURRET::initEnemyAircraftWithInfo(const ScriptAttributes& info, int type) {
    return initTurret(eng::Color3B(185, 185, 245), info, type);
}

bool ET_TURRET::initTurret(const eng::Color3B& tint, const ScriptAttributes& info, int type) {
    if (!initWithFile(kImage)) return false;
    enemy_volley::joinSharedBatch(this, kImage);
    setColor(tint);
    initInfo(info, type);
    defineShape();
    setNoContact(true);
    return true;
}

void ET_TURRET::initInfo(const ScriptAttributes& info, int type) {
    BattleRoster::current().enemies().push_back(this);
    ground_ride::readEntry(*this, info);
    scheduleLogic();
    turretType = type;
    setFireInterval(patternOf(type).period);
    // The timer starts equal to the interval and the test in `enemyAircraftLogic` is a strict
    // "greater", so the first step of time on the screen sets it off.
    setFireTimer(fireInterval());  // the first volley as soon as the turret is on the screen
    ground_ride::rideDown(*this);
}

void ET_TURRET::enemyAircraftLogic(float dt) {
    const eng::Vec2 f = fighterOrOrigin();
    const eng::Vec2 p = getBattlePosition();
    // The picture faces down: turn it a quarter further so the barrel points at the craft.
    const double heading = std::atan2(static_cast<double>(f.y) - p.y, static_cast<double>(f.x) - p.x);
    // With the craft straight below, the heading is -90 degrees and the rotation 0; with the craft
    // to the right, the heading is 0 and the rotation -90.
    setRotation(static_cast<float>(-heading * kDegreesPerRadian - 90));

    // Off the screen the barrel still turns but the timer stands still.
    if (!enemy_volley::insideWindow(p)) return;
    advanceFireTimer(dt);
    if (!(fireTimer() > fireInterval())) return;
    setFireTimer(0);
    burstCount = 0;
    const Pattern& pattern = patternOf(turretType);
    if (pattern.shotSpacing > 0) schedule([this](float t) { fire(t); }, kFireKey, pattern.shotSpacing);
    else fire(0);
}

void ET_TURRET::fire(float) {
    ++burstCount;
    const eng::Vec2 p = getBattlePosition();
    const eng::Vec2 f = fighterOrOrigin();
    eng::Vec2 u;
    double distance = 0;
    aimAtFighter(p, u, distance);
    // The shot starts 24 units along the aim, at the barrel's end, and heads for where the craft
    // is now, so each shot of a burst is aimed afresh.
    EnemyProjectile2::createProjectileAtPostion(p + u * kBarrelLength, f);
    if (burstCount >= burstLength(turretType)) {
        burstCount = 0;
        unschedule(kFireKey);
    }
}

void ET_TURRET::removeEnemyAircraftAnimated(bool animated) {
    if (!isRemoved() && animated) dropCarriedItem();
    // Past the jets' squadron count: a floor unit is its own squadron and drops its own pickup.
    EnemyAircraft::removeEnemyAircraftAnimated(animated);  // NOLINT(bugprone-parent-virtual-call)
}
