/*
 * Flies a boss in an endless loop of hops and fire, with the numbers and bullets taken from its
 * tuning. `methodForParsingPath` runs one hop as an action sequence that calls `startFire` on
 * arrival, `startFire2` later, and then itself again. The two start methods reset the counters and
 * schedule the fire methods, which count their own shots and stop by key. `shotCount` is shared by
 * rings, spiral and streams, while the aimed bursts count in `shotCount2` and `burstRound`, so
 * they can overlap the other fire.
 */
#include "enemies/bosses/FlyingBoss.h"

#include <cstdlib>

#include "enemies/bosses/BossPatterns.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace {
constexpr float kSpeed = 100;
constexpr float kRingInterval = 0.2f;
constexpr float kStreamInterval = 0.05f;
constexpr float kFirstBurstInterval = 0.15f;
constexpr float kLaterBurstInterval = 0.1f;
constexpr float kPauseBetweenBursts = 0.3f;
constexpr float kHopFireTime = 5.0f;  // from the end of a hop to the aimed bursts
}  // namespace

bool FlyingBoss::initEnemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    // The tuning is held by reference and read on every shot, so it must outlive the boss. The
    // sprite has to be set up before `initInfo`, which uses its height to place the boss above the
    // window.
    if (!boss::initBossSprite(*this, tuning_.image, tuning_.tint)) return false;
    initInfo(info);
    defineShape();
    setScore(points);
    startWithHitPoints(static_cast<float>(hp));
    return true;
}

void FlyingBoss::initInfo(const ScriptAttributes& info) {
    const eng::Size win = boss::winSize();
    boss::readBossInfo(*this, info, kSpeed, eng::Vec2(win.width / 2, win.height + boundingBox().size.height));
    methodForParsingPath();
}

void FlyingBoss::defineShape() { boss::setHitPolygon(*this, tuning_.outline, tuning_.outlineCount); }

void FlyingBoss::methodForParsingPath() {
    // Any of the four may come again, the current one too.
    const eng::Size win = boss::winSize();
    const eng::Vec2 waypoints[4] = {{win.width / 2, win.height - 140},
                                    {win.width / 2, 0.65f * win.height},
                                    {100, 0.65f * win.height},
                                    {win.width - 50, 0.65f * win.height}};
    const eng::Vec2 target = waypoints[lrand48() % 4];
    // The time follows from the distance, so the pace stays even: 250 units at a speed of 100 take
    // 2.5 seconds.
    const float duration = getPosition().distance(target) / moveSpeed();
    // The next hop starts right after `startFire2`, so the aimed bursts go on while the boss is
    // already moving.
    runAction(eng::Sequence::create(eng::EaseSineInOut::create(eng::MoveTo::create(duration, target)),
                                    eng::CallFunc::create([this]() { startFire(); }),
                                    eng::DelayTime::create(kHopFireTime),
                                    eng::CallFunc::create([this]() { startFire2(); }),
                                    eng::CallFunc::create([this]() { methodForParsingPath(); })));
}

void FlyingBoss::startFire() {
    shotCount = 0;
    if (lrand48() % 2 == 1) {
        schedule([this](float dt) { fire3(dt); }, boss::kStreamsKey, kStreamInterval);
        // The first stream volley goes at once, whereas the rings below wait for their timer.
        fire3(0);
    } else {
        schedule([this](float dt) { fire(dt); }, boss::kRingsKey, kRingInterval);
    }
}

void FlyingBoss::startFire2() {
    shotCount2 = 0;
    burstRound = 0;
    schedule([this](float dt) { fire4(dt); }, boss::kAimedBurstKey, kFirstBurstInterval);
    fire4(0);
}

void FlyingBoss::fire(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight(tuning_.ringBullet, eng::Vec2(p.x, p.y + tuning_.noseGunY), tuning_.ringTurn * shotCount);
    // The spiral is scheduled from here only when `countShot` reports the last ring, so the two
    // never start together.
    if (boss::countShot(*this, shotCount, tuning_.rings, boss::kRingsKey))
        schedule([this](float dt) { fire2(dt); }, boss::kSpiralKey, kRingInterval, eng::kRepeatForever,
                 tuning_.spiralDelay);
}

void FlyingBoss::fire2(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight(tuning_.spiralBullet, eng::Vec2(p.x, p.y + tuning_.noseGunY), tuning_.spiralTurn * shotCount);
    boss::countShot(*this, shotCount, tuning_.spiralRings, boss::kSpiralKey);
}

void FlyingBoss::fire3(float) {
    const eng::Vec2 p = getPosition();
    const int k = shotCount;
    const double step = tuning_.streamStep;
    const eng::Vec2 left = p + tuning_.leftGun, right = p + tuning_.rightGun;
    // With a step of 0.1 and a lead of 10, volley 3 sends the left gun to -0.3 and the right to
    // 1.3 radians; double streams add -1.3 on the left and 0.3 on the right.
    boss::fireAtAngle(tuning_.streamBullet, left, -step * k);
    if (tuning_.doubleStreams) boss::fireAtAngle(tuning_.streamBullet, left, -step * (k + tuning_.streamLead));
    boss::fireAtAngle(tuning_.streamBullet, right, step * (k + tuning_.streamLead));
    if (tuning_.doubleStreams) boss::fireAtAngle(tuning_.streamBullet, right, step * k);
    boss::countShot(*this, shotCount, tuning_.streamVolleys, boss::kStreamsKey);
}

void FlyingBoss::fire4(float) {
    const eng::Vec2 p = getPosition();
    const eng::Vec2 gun = tuning_.aimedGun;
    boss::fireAtFighter(tuning_.aimedBullet, eng::Vec2(p.x - gun.x, p.y + gun.y));
    boss::fireAtFighter(tuning_.aimedBullet, eng::Vec2(p.x + gun.x, p.y + gun.y));
    // Both shots of a pair count as one volley. At the end of a burst the timer is dropped and,
    // while bursts remain, set again with the shorter interval and a pause in front.
    if (++shotCount2 < tuning_.aimedVolleys) return;
    shotCount2 = 0;
    unschedule(boss::kAimedBurstKey);
    if (++burstRound < tuning_.aimedBursts)
        schedule([this](float dt) { fire4(dt); }, boss::kAimedBurstKey, kLaterBurstInterval, eng::kRepeatForever,
                 kPauseBetweenBursts);
}
