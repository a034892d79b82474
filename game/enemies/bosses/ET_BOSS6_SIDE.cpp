/*
 * Builds a side pod of the core boss and runs its two attacks as repeating timers. `startFire`
 * clears the volley counter and schedules `fire3`, which stops its own timer after the last
 * volley; `startFire2` does the same for `fire4`, which also restarts itself with a pause between
 * bursts. The attacks have separate keys and counters, so one can run over the other. Shots start
 * from `getBattlePosition`, because the pod is a child of the core and its own position is not a
 * place in the battle.
 */
#include "enemies/bosses/ET_BOSS6_SIDE.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "enemies/HitOutlines.h"
#include "enemies/bosses/BossPatterns.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile4.h"
#include "player/Fighter.h"

namespace {

constexpr float kSpeed = 300;
constexpr float kSpiralInterval = 0.12f;
constexpr int kSpiralVolleys = 20;
constexpr float kBurstInterval = 0.1f;
constexpr float kBurstPause = 0.3f;
constexpr int kShotsPerBurst = 5;
constexpr int kLastBurstRound = 2;  // three bursts

}  // namespace

ET_BOSS6_SIDE* ET_BOSS6_SIDE::enemyAircraftWithInfo(int hp, int points, int index) {
    auto* pod = new ET_BOSS6_SIDE();
    return eng::autoreleaseIfInit(pod, pod->initEnemyAircraftWithInfo(hp, points, index));
}

bool ET_BOSS6_SIDE::initEnemyAircraftWithInfo(int hp, int points, int) {
    // The core carries the pod as its own child, so it is not batched.
    if (!initWithFile(kImage)) return false;
    setColor(eng::Color3B(120, 150, 220));
    initInfo();
    defineShape();
    setScore(points);
    startWithHitPoints(static_cast<float>(hp));
    return true;
}

void ET_BOSS6_SIDE::initInfo() {
    BattleRoster::current().enemies().push_back(this);
    setMoveSpeed(kSpeed);
    setPosition(-200, eng::SceneManager::instance().getWinSize().height + 300);
}

b2PolygonShape* ET_BOSS6_SIDE::createHullShape() { return hit_outline::newPolygon(hit_outline::kBoss6); }

void ET_BOSS6_SIDE::defineShape() { setHitShape(createHullShape()); }

void ET_BOSS6_SIDE::startFire() {
    if (isRemoved()) return;
    shotCount = 0;
    schedule([this](float dt) { fire3(dt); }, kSpiralKey, kSpiralInterval);
}

void ET_BOSS6_SIDE::fire3(float) {
    const eng::Vec2 p = getBattlePosition();
    // A step is 18 degrees, so twenty volleys make one full turn, and the 10 added to k below is
    // half a turn. At k = 1 the streams head for -18, -198, 198 and 18 degrees.
    const double k = shotCount, step = 0.1 * boss::kPi;
    // Two pairs of streams turning against each other.
    const double angles[4] = {-step * k, -step * (k + 10), step * (k + 10), step * k};
    for (double a : angles) boss::fireAtAngle<EnemyProjectile2>(p, a);
    if (++shotCount >= kSpiralVolleys) {
        shotCount = 0;
        unschedule(kSpiralKey);
    }
}

void ET_BOSS6_SIDE::startFire2() {
    if (isRemoved()) return;
    burstCount = 0;
    burstRound = 0;
    schedule([this](float dt) { fire4(dt); }, kBurstKey, kBurstInterval);
    // The first shot goes at once and counts towards the five, which leaves four to the timer.
    fire4(0);
}

void ET_BOSS6_SIDE::fire4(float) {
    // Without a craft the shot is skipped but the burst runs its course.
    boss::fireAtFighter<EnemyProjectile4>(getBattlePosition());
    if (++burstCount < kShotsPerBurst) return;
    burstCount = 0;
    unschedule(kBurstKey);
    burstRound += 1;
    // burstRound is 1 and 2 after the first two bursts, which start another; at 3 the timer stays
    // off.
    if (burstRound <= kLastBurstRound)
        schedule([this](float dt) { fire4(dt); }, kBurstKey, kBurstInterval, eng::kRepeatForever, kBurstPause);
}

void ET_BOSS6_SIDE::removeEnemyAircraftAnimated(bool animated) {
    // The default removal already places its effects through the core, on the screen.
    EnemyAircraft::removeEnemyAircraftAnimated(animated);
}
