/*
 * Takes a boss down the window in a chain of eased moves: movePath picks a target, and the
 * sequence it runs ends by calling movePath again, until the boss is low enough to be removed.
 * Steps that begin at or below the top edge also fire on the way, with timers separate from the
 * sequence. Those timers and the burst after the step count in the same shotCount. The logic tick
 * changes the tilt and leaves the position to the moves.
 */
#include "enemies/midbosses/ET_MID_BOSS.h"

#include <cmath>

#include "battle/BattleRoster.h"
#include "enemies/EnemyVolley.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"
#include "player/Fighter.h"

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kMaxTilt = 18;
constexpr float kEntryDrop = 100;  // the first step: its height and this much more
constexpr float kStepDrop = 60;
constexpr float kSideMargin = 100;
constexpr float kMuzzleDrop = 30;
constexpr float kPauseAfterStep = 2.0f;
constexpr float kVolleySpacing = 0.2f;
constexpr int kBurstShots = 5;
constexpr int kSpiralVolleys = 8;
constexpr double kSpiralTurn = 30;  // radians per volley
}  // namespace

void ET_MID_BOSS::spawnFromScript(const ScriptEntry& entry, int variant) {
    enemyAircraftWithInfo(entry.attribute, variant, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

ET_MID_BOSS* ET_MID_BOSS::enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score) {
    return enemy_volley::createWithInfo<ET_MID_BOSS>(info, type, hitPoint, score);
}

bool ET_MID_BOSS::initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int scriptHitPoint, int bossScore) {
    if (!initWithFile(kImage)) return false;
    enemy_volley::joinSharedBatch(this, kImage);
    setColor(eng::Color3B(185, 85, 85));
    initInfo(info, type);
    defineShape();
    setScore(bossScore);
    // The boss gets twice the hit points the script gives: 300 becomes 600.
    startWithHitPoints(2.0f * static_cast<float>(scriptHitPoint));
    return true;
}

void ET_MID_BOSS::initInfo(const ScriptAttributes& info, int type) {
    enemy_volley::enlistWithStartAndPath(this, info);
    GameScene* layer = BattleRoster::current().layer();
    setMoveSpeed(layer ? static_cast<float>(2.0 * layer->tileMapSpeed()) : 0);
    scheduleLogic();
    // Must come before methodForParsingPath, because movePath measures the first step from this
    // position. Being above the window also makes that step the longer entry step.
    setPosition(startPosition().x, eng::SceneManager::instance().getWinSize().height + 100);
    bossType = type;
    methodForParsingPath();
}

void ET_MID_BOSS::defineShape() { setHitShape(enemy_volley::newMidBossHull()); }

void ET_MID_BOSS::enemyAircraftLogic(float) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getPosition();
    // The y difference works out at -900 at any height, so the tilt depends on x alone. In a
    // window 640 wide, x = 100 gives atan2(-900, 220), about -76.3 degrees, and a tilt of -13.7; x
    // = 540 gives +13.7. The limit of 18 is reached about 292 points from the middle.
    const double heading = std::atan2(static_cast<double>(p.y - 900) - p.y, static_cast<double>(win.width) / 2 - p.x);
    float tilt = static_cast<float>(-heading * kDegreesPerRadian - 90);
    if (tilt >= kMaxTilt) tilt = kMaxTilt;
    if (tilt <= -kMaxTilt) tilt = -kMaxTilt;
    setRotation(tilt);
}

void ET_MID_BOSS::methodForParsingPath() { movePath(); }

void ET_MID_BOSS::movePath() {
    if (isRemoved()) return;
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getPosition();
    const float height = boundingBox().size.height;
    float step = kStepDrop;
    // With a window 960 high and a sprite 120 high, the boss starts at 1060 and the entry step of
    // 220 brings it to 840.
    if (p.y > win.height) {
        step = height + kEntryDrop;
    } else if (static_cast<double>(p.y) <= -0.5 * static_cast<double>(height)) {
        removeEnemyAircraftAnimated(false);
        return;
    }
    // The negated test catches a NaN speed as well as zero and negative ones, so the division for
    // the duration below has a positive divisor.
    if (!(moveSpeed() > 0)) {
        // A floor that does not move would hold the boss above the screen for good.
        removeEnemyAircraftAnimated(false);
        return;
    }
    eng::Vec2 target;
    // In a window 640 wide the targets are x = 540 and x = 100, so the boss swaps sides with each
    // step. From the exact middle it goes left.
    if (p.x < win.width / 2) {
        target = eng::Vec2(win.width - kSideMargin, p.y - step);
        sideDirection = -1;
    } else {
        target = eng::Vec2(kSideMargin, p.y - step);
        sideDirection = 1;
    }
    const float duration = p.distance(target) / moveSpeed();
    // The pause outlasts the aimed burst, whose five shots take about one second, so shotCount is
    // normally back at 0 when movePath runs again.
    runAction(eng::Sequence::create(eng::EaseSineInOut::create(eng::MoveTo::create(duration, target)),
                                    eng::CallFunc::create([this]() { startFire(); }),
                                    eng::DelayTime::create(kPauseAfterStep),
                                    eng::CallFunc::create([this]() { movePath(); })));

    // The entry step is at least kEntryDrop, 100, so it can't equal kStepDrop and the comparison
    // tells the two kinds of step apart exactly.
    if (step != kStepDrop) return;  // still coming in from above: no fire on the way
    if (bossType == 0) {
        startFire2();
        scheduleOnce([this](float dt) { fire2(dt); }, kMidMoveRingKey, duration * 0.5f);
    } else {
        // Starts the spiral from an unturned volley, whatever count was left. The first volley is
        // fired here, and the timer adds the other seven over 1.4 seconds.
        shotCount = 0;
        fire3(0);
        schedule([this](float dt) { fire3(dt); }, kSpiralKey, kVolleySpacing);
    }
}

void ET_MID_BOSS::startFire() {
    if (enemy_volley::insideWindow(getPosition()))
        schedule([this](float dt) { fire(dt); }, kAimedBurstKey, kVolleySpacing);
}

void ET_MID_BOSS::fire(float) {
    if (Fighter* fighter = BattleRoster::current().fighter()) {
        const eng::Vec2 p = getBattlePosition();
        EnemyProjectile4::createProjectileAtPostion(eng::Vec2(p.x, p.y - kMuzzleDrop), fighter->getPosition());
    }
    // Counts ticks, not shots: with no fighter to aim at, the burst still ends after five ticks.
    if (++shotCount >= kBurstShots) {
        shotCount = 0;
        unschedule(kAimedBurstKey);
    }
}

void ET_MID_BOSS::startFire2() {
    if (!enemy_volley::insideWindow(getPosition())) return;
    const eng::Vec2 p = getBattlePosition();
    enemy_volley::fireRingOfEight<EnemyProjectile2>(eng::Vec2(p.x, p.y - kMuzzleDrop), 0);
}

void ET_MID_BOSS::fire2(float) {
    startFire2();
    unschedule(kMidMoveRingKey);
}

void ET_MID_BOSS::fire3(float) {
    // The turn runs 0, 30, 60 and so on to 210 radians, negative while heading right and positive
    // while heading left.
    const double a = shotCount * kSpiralTurn * sideDirection;
    enemy_volley::fireRingOfEight<EnemyProjectile3>(getBattlePosition(), a);
    if (++shotCount >= kSpiralVolleys) {
        shotCount = 0;
        unschedule(kSpiralKey);
    }
}
