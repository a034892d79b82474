/*
 * Turns at a steady rate every logic tick while a zigzag carries the jet down the window. The
 * zigzag's callback starts a repeating timer, and that timer feeds shots to the burst helper with
 * burstCount as the running count.
 */
#include "enemies/jets/ET_JET_HOX.h"

#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile4.h"

namespace {
constexpr const char* kBurstKey = "burst";
constexpr int kBurstShots = 5;
constexpr float kBurstInterval = 0.2f;
constexpr float kSpinDegreesPerSecond = 180;
}  // namespace

ET_JET_HOX* ET_JET_HOX::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_HOX>(info, parent);
}

bool ET_JET_HOX::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    if (!initJet("enemy13.png", eng::Color3B(100, 255, 230), info, parent)) return false;
    // Drops the timer held under kFireKey, since firing here is started by the zigzag's callback.
    unschedule(kFireKey);
    setHitPoints(hitPoints() * 1.5f);
    return true;
}

// The cast cuts off the fraction: 960 gives 12 + 2 = 14 legs, and 1000 gives 14.5, also 14.
int ET_JET_HOX::legsForHeight(float height) { return static_cast<int>(height / 80 + 2); }

void ET_JET_HOX::methodForParsingPath() {
    spinDirection = randomSpin();
    const float h = eng::SceneManager::instance().getWinSize().height;
    runZigzag(legsForHeight(h), 0.5, 0, [this]() { startFire(); });
}

void ET_JET_HOX::enemyAircraftLogic(float dt) {
    setRotation(getRotation() + spinDirection * kSpinDegreesPerSecond * dt);
}

void ET_JET_HOX::startFire() {
    schedule([this](float dt) { fire(dt); }, kBurstKey, kBurstInterval);
}

void ET_JET_HOX::fire(float) { fireBurstShot<EnemyProjectile4>(burstCount, kBurstShots, kBurstKey); }
