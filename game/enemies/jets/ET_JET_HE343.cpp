/*
 * Makes a spinning jet whose flight is a zigzag in place of the script's path. Each leg's end
 * starts a burst on a timer of its own, and the end of the zigzag calls moveDone, which dives and
 * then removes the jet.
 */
#include "enemies/jets/ET_JET_HE343.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile2.h"

namespace {
constexpr const char* kBurstKey = "burst";
constexpr int kLegs = 5;
constexpr int kBurstShots = 3;
constexpr float kBurstInterval = 0.2f;
constexpr float kPauseAfterLeg = 0.5f;
constexpr float kSpinDegreesPerSecond = 180;
}  // namespace

ET_JET_HE343* ET_JET_HE343::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_HE343>(info, parent);
}

bool ET_JET_HE343::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    if (!initJet("enemy11.png", eng::Color3B(255, 158, 94), info, parent)) return false;
    unschedule(kFireKey);
    // Doubled after initJet, which sets the points from the entry: 10 there become 20 here.
    setHitPoints(hitPoints() * 2);
    return true;
}

void ET_JET_HE343::methodForParsingPath() {
    spinDirection = randomSpin();
    // The burst runs beside the half-second pause, not inside it, so the next leg does not wait
    // for the last shot.
    runZigzag(kLegs, 1.0, kPauseAfterLeg, [this]() { startFire(); });
}

void ET_JET_HE343::enemyAircraftLogic(float dt) {
    setRotation(getRotation() + spinDirection * kSpinDegreesPerSecond * dt);
}

void ET_JET_HE343::moveDone() {
    // A shorter dive than the diver's, gathering speed.
    if (eng::MoveTo* dive = diveAtFighter(1, 1.5))
        runAction(
            eng::Sequence::create(eng::EaseIn::create(dive, 2.0f), eng::CallFunc::create([this]() { selfDestroy(); })));
}

void ET_JET_HE343::selfDestroy() { removeEnemyAircraftAnimated(false); }

void ET_JET_HE343::startFire() {
    schedule([this](float dt) { fire(dt); }, kBurstKey, kBurstInterval);
}

// Shots count even with no craft to aim at, so a burst still ends after three turns and the next
// leg starts from zero.
void ET_JET_HE343::fire(float) { fireBurstShot<EnemyProjectile2>(burstCount, kBurstShots, kBurstKey); }
