/*
 * Brings a boss from above the window to a point on its middle line, then has movePath repeat
 * eased steps down one half until the boss is low enough to be removed. Each move is a sequence
 * that ends by starting the ring timer, waiting, and calling movePath for the next step. The half
 * is chosen from startPosition(), which must therefore be set before the steps begin. shotCount
 * belongs to the ring timer alone.
 */
#include "enemies/midbosses/ET_MID_BOSS2.h"

#include "battle/BattleRoster.h"
#include "enemies/EnemyVolley.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "player/EnemyProjectile2.h"

namespace {
constexpr float kEaseRate = 2.0f;
constexpr float kStepDrop = 60;
constexpr float kInnerOffset = 100;
constexpr float kMuzzleDrop = 30;
constexpr float kPauseAfterEntry = 3.0f;
constexpr float kPauseAfterStep = 1.0f;
constexpr float kRingSpacing = 0.2f;
constexpr int kRings = 5;
}  // namespace

void ET_MID_BOSS2::spawnFromScript(const ScriptEntry& entry, int variant) {
    enemyAircraftWithInfo(entry.attribute, variant, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

ET_MID_BOSS2* ET_MID_BOSS2::enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score) {
    return enemy_volley::createWithInfo<ET_MID_BOSS2>(info, type, hitPoint, score);
}

bool ET_MID_BOSS2::initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int scriptHitPoint,
                                             int bossScore) {
    if (!initWithFile(kImage)) return false;
    enemy_volley::joinSharedBatch(this, kImage);
    setColor(eng::Color3B(85, 185, 85));
    initInfo(info, type);
    defineShape();
    setScore(bossScore);
    startWithHitPoints(2.0f * static_cast<float>(scriptHitPoint));
    return true;
}

void ET_MID_BOSS2::initInfo(const ScriptAttributes& info, int type) {
    enemy_volley::enlistWithStartAndPath(this, info);
    GameScene* layer = BattleRoster::current().layer();
    setMoveSpeed(layer ? static_cast<float>(2.0 * layer->tileMapSpeed()) : 0);
    // Must come before methodForParsingPath, which takes the length of the way in from the current
    // position.
    setPosition(startPosition().x, eng::SceneManager::instance().getWinSize().height + 100);
    bossType = type;
    methodForParsingPath();
}

void ET_MID_BOSS2::defineShape() { setHitShape(enemy_volley::newMidBossHull()); }

void ET_MID_BOSS2::methodForParsingPath() {
    // Also true for a NaN speed. movePath divides by the same speed without a test of its own and
    // relies on this one.
    if (!(moveSpeed() > 0)) {
        // A floor that does not move would hold the boss above the screen for good.
        removeEnemyAircraftAnimated(false);
        return;
    }
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    // In a window of 640 by 960 with a sprite 120 high, the target is (320, 840).
    const eng::Vec2 target(win.width / 2, 0.75f * win.height + boundingBox().size.height);
    const float duration = getPosition().distance(target) / moveSpeed();
    runAction(eng::Sequence::create(eng::EaseInOut::create(eng::MoveTo::create(duration, target), kEaseRate),
                                    eng::CallFunc::create([this]() { startFire(); }),
                                    eng::DelayTime::create(kPauseAfterEntry),
                                    eng::CallFunc::create([this]() { movePath(); })));
}

void ET_MID_BOSS2::movePath() {
    // This runs from a callback after a pause, and the boss may have been removed since the
    // sequence was started.
    if (isRemoved()) return;
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getPosition();
    const double height = boundingBox().size.height;
    double step = kStepDrop;
    // The way in ends above the top edge only when the sprite is taller than a quarter of the
    // window. The step is then the sprite's own height.
    if (p.y > win.height) {
        step = height;
    } else if (p.y <= -0.5 * height) {
        removeEnemyAircraftAnimated(false);
        return;
    }
    // It keeps to the half of the screen it came in on.
    const double w = win.width, x = p.x;
    double targetX;
    // With a width of 640, a boss that came in on the left goes from 320 to 0, then to 220, then
    // back to 0. One from the right goes from 320 to 640, then to 420, then back to 640. A start
    // exactly in the middle counts as right.
    if (startPosition().x < w / 2) targetX = x < w / 4 ? w / 2 - kInnerOffset : 0;
    else targetX = x < 0.75 * w ? w : w / 2 + kInnerOffset;
    const eng::Vec2 target(static_cast<float>(targetX), static_cast<float>(p.y - step));
    runAction(eng::Sequence::create(
        eng::EaseInOut::create(eng::MoveTo::create(p.distance(target) / moveSpeed(), target), kEaseRate),
        eng::CallFunc::create([this]() { startFire(); }), eng::DelayTime::create(kPauseAfterStep),
        eng::CallFunc::create([this]() { movePath(); })));
}

void ET_MID_BOSS2::startFire() {
    // The window test is made once, when the move ends, and not again for each ring. Five rings at
    // 0.2 seconds take about as long as the one second pause after a step.
    if (enemy_volley::insideWindow(getPosition())) schedule([this](float dt) { fire(dt); }, kRingsKey, kRingSpacing);
}

void ET_MID_BOSS2::fire(float) {
    const eng::Vec2 p = getBattlePosition();
    enemy_volley::fireRingOfEight<EnemyProjectile2>(eng::Vec2(p.x, p.y - kMuzzleDrop), 0);
    // Without the reset, the next volley would stop after a single ring.
    if (++shotCount >= kRings) {
        shotCount = 0;
        unschedule(kRingsKey);
    }
}
