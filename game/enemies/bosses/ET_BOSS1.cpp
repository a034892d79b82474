/*
 * Runs a boss that flies two mirrored routes in an endless loop instead of a script path. Each leg
 * calls startRotate, waits, moves, calls startFire and rests. The actions only start the timers;
 * the fire methods count their own shots and stop themselves. firePhase tells fire3 which burst it
 * is in, and shotCount is handed from fire to fire2.
 */
#include "enemies/bosses/ET_BOSS1.h"

#include <vector>

#include "enemies/bosses/BossPatterns.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RecycledBlocks.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

namespace {
constexpr float kSpeed = 240;
constexpr float kTurnLead = 2.0f;  // seconds of turning before each move
constexpr float kMoveRest = 5.0f;  // seconds after each move
constexpr float kEaseRate = 2.0f;
constexpr float kRingInterval = 0.2f;
}  // namespace

ET_BOSS1* ET_BOSS1::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS1>(info, hitPoint, score);
}

void ET_BOSS1::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS1::initEnemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    if (!boss::initBossSprite(*this, kImage, eng::Color3B(120, 150, 220))) return false;
    // Fills hit points and score from the entry and starts the flight; the two setters below must
    // follow it so that the totals passed in win.
    initInfo(info);
    defineShape();
    setScore(points);
    startWithHitPoints(static_cast<float>(hp));
    return true;
}

void ET_BOSS1::initInfo(const ScriptAttributes& info) {
    boss::readBossInfo(*this, info, kSpeed, eng::Vec2(-50, boss::winSize().height + 100));
    methodForParsingPath();
}

void ET_BOSS1::defineShape() {
    auto* circle = new HitCircle();
    circle->m_p.Set(0, 0);
    circle->m_radius = kSmallRadius;
    setHitShape(circle);
}

float ET_BOSS1::hitRadius() const { return hitShape() ? hitShape()->m_radius : 0; }

void ET_BOSS1::setHitRadius(float radius) {
    if (ownHitShape()) ownHitShape()->m_radius = radius;
}

void ET_BOSS1::methodForParsingPath() {
    const eng::Size win = boss::winSize();
    const float W = win.width, H = win.height;
    // Route B mirrors route A; their legs are equally long.
    const eng::Vec2 routes[2][5] = {
        {{0, H + 50}, {W / 2, 0.75f * H}, {20, 0.75f * H}, {W - 20, 0.75f * H}, {W - 20, -50}},
        {{W, H + 50}, {W / 2, 0.75f * H}, {W - 20, 0.75f * H}, {20, 0.75f * H}, {20, -50}},
    };
    // Route A's lengths time both routes. With W = 640 the third leg runs from 20 to 620: 600
    // points at 240 a second, 2.5 seconds. The first point of a route only serves this timing, as
    // the move itself starts from wherever the boss is.
    for (int leg = 0; leg < 4; ++leg) legDuration[leg] = routes[0][leg].distance(routes[0][leg + 1]) / moveSpeed();

    std::vector<eng::FiniteTimeAction*, eng::RecycledAllocator<eng::FiniteTimeAction*>> actions;
    // Two routes of four legs with five actions each make exactly 40.
    actions.reserve(40);
    for (const auto& route : routes) {
        for (int leg = 0; leg < 4; ++leg) {
            actions.push_back(eng::CallFunc::create([this, leg]() { startRotate(leg); }));
            actions.push_back(eng::DelayTime::create(kTurnLead));
            actions.push_back(eng::EaseInOut::create(eng::MoveTo::create(legDuration[leg], route[leg + 1]), kEaseRate));
            actions.push_back(eng::CallFunc::create([this]() { startFire(); }));
            actions.push_back(eng::DelayTime::create(kMoveRest));
        }
    }
    runAction(eng::RepeatForever::create(eng::Sequence::createFrom(actions.data(), actions.size())));
}

void ET_BOSS1::startRotate(int leg) {
    const float d = legDuration[leg];
    runAction(eng::EaseSineInOut::create(eng::RotateTo::create(d + 3, (d + 2) * 540)));
    // Counted from the start of the turning, not of the move. For a 2.5 second leg the wide phase
    // begins at 1.25 seconds, the move at 2, and startFire follows at 4.5.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(d * 0.5f), eng::CallFunc::create([this]() { startFire2(); })));
}

void ET_BOSS1::startFire2() {
    setHitRadius(kWideRadius);
    firePhase = 1;
    burstCount = 0;
    // Shares its key with the burst in startFire. Ten shots take about 2 seconds from half the leg
    // time, so they end before startFire, which comes 2 seconds plus the full leg time after the
    // turn began.
    schedule([this](float dt) { fire3(dt); }, boss::kAimedBurstKey, kRingInterval);
}

void ET_BOSS1::startFire() {
    setHitRadius(kSmallRadius);
    firePhase = 2;
    shotCount = 0;
    burstCount = 0;
    schedule([this](float dt) { fire(dt); }, boss::kRingsKey, kRingInterval);
    schedule([this](float dt) { fire3(dt); }, boss::kAimedBurstKey, kRingInterval);
}

void ET_BOSS1::fire(float) {
    boss::fireRingOfEight<EnemyProjectile2>(getPosition(), 0);
    // After the fifth ring countShot has set shotCount back to 0, so fire2 can count its 15 rings
    // with the same field.
    if (boss::countShot(*this, shotCount, 5, boss::kRingsKey))
        schedule([this](float dt) { fire2(dt); }, boss::kSpiralKey, kRingInterval, eng::kRepeatForever, 1.0f);
}

void ET_BOSS1::fire2(float) {
    boss::fireRingOfEight<EnemyProjectile3>(getPosition(), shotCount * 30.0);
    boss::countShot(*this, shotCount, 15, boss::kSpiralKey);
}

void ET_BOSS1::fire3(float) {
    // Counted even when there is no craft to aim at, so the burst still ends: after the tenth call
    // in phase 1, after the fifth in phase 2.
    ++burstCount;
    boss::fireAtFighter<EnemyProjectile4>(getPosition());
    if ((firePhase == 1 && burstCount > 9) || (firePhase == 2 && burstCount > 4)) {
        burstCount = 0;
        unschedule(boss::kAimedBurstKey);
    }
}
