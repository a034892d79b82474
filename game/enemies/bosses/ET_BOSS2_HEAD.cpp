/*
 * Sets up the head, its endless route and the chain behind it, and decides who fires. The head is
 * put on its route and given its hit points before the pieces are made, since each piece starts
 * its trail at the head's position and takes a share of those points. Call-backs in the route run
 * startFire after each curve, which hands the volley to the living bodies or, when there are none,
 * starts the head's own spiral. The pieces derive from this class and share its sprite and
 * start-up steps, with their own overrides called from them. Removing the head takes the whole
 * chain with it.
 */
#include "enemies/bosses/ET_BOSS2_HEAD.h"

#include <algorithm>
#include <cmath>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "enemies/ActionLagrangeTo.h"
#include "enemies/HitOutlines.h"
#include "enemies/bosses/BossPatterns.h"
#include "enemies/bosses/ET_BOSS2_BODY.h"
#include "enemies/bosses/ET_BOSS2_TAIL.h"
#include "effects/PointStores.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile3.h"

namespace {

constexpr float kSpeed = 240;
constexpr float kCurveHeight = 96;  // one curve of the snake: half of it to the side and back
constexpr int kBodyCount = 5;
constexpr int kBodySpacing = 56;
// The bodies sit at 56, 112, 168, 224 and 280, so the tail hangs 54 behind the last one.
constexpr int kTailDistance = 334;
constexpr double kSegmentHitPointShare = 0.6;
constexpr int kRingsPerSpiral = 10;
constexpr float kSpiralInterval = 0.1f;
constexpr float kSegmentFireStagger = 0.5f;

// The time comes from the two straight stretches through the middle point, not from the curve
// itself. On a screen 640 wide each stretch is about 324 units, so a curve takes about 2.7 seconds
// at speed 240.
ActionLagrangeTo* curve(const eng::Vec2& from, const eng::Vec2& middle, const eng::Vec2& end, float speed) {
    CurveConfig config;
    config.endPosition = end;
    config.controlPoint_1 = middle;
    config.controlPoint_2 = middle;
    const float knots[3] = {0, 0.5f, 1};
    const float length = from.distance(middle) + middle.distance(end);
    return ActionLagrangeTo::create(length / speed, config, knots);
}

}  // namespace

ET_BOSS2_HEAD* ET_BOSS2_HEAD::enemyAircraftWithInfo(int hitPoint, int score) {
    auto* head = new ET_BOSS2_HEAD();
    return eng::autoreleaseIfInit(head, head->initEnemyAircraftWithInfo(hitPoint, score));
}

void ET_BOSS2_HEAD::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS2_HEAD::initEnemyAircraftWithInfo(int hp, int points) {
    if (!initSprite(kImage, eng::Color3B(160, 60, 200))) return false;
    initInfo();
    defineShape();
    setScore(points);
    startWithHitPoints(static_cast<float>(hp));
    // Comes last because spawnBody reads the head's position, hit points and score. Pieces start
    // through initSegment instead, so they spawn no chain of their own.
    for (int i = 0; i < kSegmentCount; ++i) spawnBody(0);
    return true;
}

bool ET_BOSS2_HEAD::initSprite(const char* image, const eng::Color3B& tint) {
    if (!initWithFile(image)) return false;
    if (GameScene* layer = BattleRoster::current().layer()) layer->addChild(this, 1);
    setColor(tint);
    return true;
}

// Shared by head and pieces: the virtual methodForParsingPath starts the route for the head but
// only lays the trail for a segment, which then waits at this corner until its trail is long
// enough.
void ET_BOSS2_HEAD::initInfo() {
    BattleRoster::current().enemies().push_back(this);
    setMoveSpeed(kSpeed);
    setPosition(-50, eng::SceneManager::instance().getWinSize().height + 100);
    methodForParsingPath();
    setLastPosition(getPosition());  // no turn before the first move
    scheduleLogic();
}

void ET_BOSS2_HEAD::prepareSegmentTrails() {
    // These distances must match the ones spawnBody passes, or the lists made here will not have
    // the room the segments ask for.
    for (int n = 1; n <= kBodyCount; ++n) point_stores::reserve(ET_BOSS2_BODY::trailRoom(kBodySpacing * n), 1);
    point_stores::reserve(ET_BOSS2_BODY::trailRoom(kTailDistance), 1);
}

// Pieces 1 to 5 are bodies and the sixth is the tail. Each gets 0.6 of the head's hit points with
// the fraction cut off, so 1000 gives 600. A piece that cannot be made is left out, but its number
// is used up, leaving a gap in the chain.
void ET_BOSS2_HEAD::spawnBody(float) {
    if (segments.capacity() < kSegmentCount) segments.reserve(kSegmentCount);
    spawnCount += 1;
    const int n = spawnCount;
    const int hp = static_cast<int>(static_cast<double>(hitPoints()) * kSegmentHitPointShare);
    ET_BOSS2_HEAD* piece = nullptr;
    if (n == kBodyCount + 1) piece = ET_BOSS2_TAIL::enemyAircraftWithInfo(hp, score(), this, kTailDistance, n);
    else piece = ET_BOSS2_BODY::enemyAircraftWithInfo(hp, score(), this, kBodySpacing * n, n);
    if (piece) segments.emplace_back(piece);
}

void ET_BOSS2_HEAD::defineShape() { setHitShape(hit_outline::newPolygon(hit_outline::kBoss2Head)); }

void ET_BOSS2_HEAD::methodForParsingPath() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const float W = win.width, H = win.height;
    const float w = boundingBox().size.width;
    // Enough curves to end more than one whole curve beyond the edge: a height of 960 gives 12,
    // and the last one ends 192 below the bottom.
    const int n = static_cast<int>(H / kCurveHeight) + 2;
    stopAllActions();
    // The durations below divide by the speed, so without one there is no route.
    if (!(moveSpeed() > 0)) return;

    std::vector<eng::FiniteTimeAction*, eng::RecycledAllocator<eng::FiniteTimeAction*>> actions;
    // The route needs 4n + 4 steps: two per curve, down and up, and four plain moves.
    actions.reserve(4 * n + 6);
    auto fireAfterCurve = [this]() { startFire(); };
    const eng::Vec2 entry(-w, H);
    setPosition(entry);
    eng::Vec2 at(W / 2, H);
    actions.push_back(eng::MoveTo::create(entry.distance(at) / moveSpeed(), at));

    int side = 0;  // even: the right edge, odd: the left
    auto sideX = [&](int s) { return s % 2 == 0 ? W : 0.0f; };
    for (int k = 0; k < n; ++k, ++side) {
        const float y = H - kCurveHeight * k;
        const eng::Vec2 middle(sideX(side), y - kCurveHeight / 2), end(W / 2, y - kCurveHeight);
        actions.push_back(curve(eng::Vec2(W / 2, y), middle, end, moveSpeed()));
        actions.push_back(eng::CallFunc::create(fireAfterCurve));
    }
    // Out of the bottom on the side of the last curve, in again at the bottom edge.
    const eng::Vec2 rejoin(sideX(side - 1) > 0 ? W + w : -w, 0);
    actions.push_back(eng::MoveTo::create(0, rejoin));
    actions.push_back(eng::MoveTo::create(rejoin.distance(eng::Vec2(W / 2, 0)) / moveSpeed(), eng::Vec2(W / 2, 0)));
    for (int k = 0; k < n; ++k, ++side) {
        const float y = kCurveHeight * k;
        const eng::Vec2 middle(sideX(side), y + kCurveHeight / 2), end(W / 2, y + kCurveHeight);
        actions.push_back(curve(eng::Vec2(W / 2, y), middle, end, moveSpeed()));
        actions.push_back(eng::CallFunc::create(fireAfterCurve));
    }
    // Jumps back to the entry point, since the first move's duration was worked out from there;
    // from elsewhere the repeated route would start at the wrong speed.
    actions.push_back(eng::MoveTo::create(0, entry));
    runAction(eng::RepeatForever::create(eng::Sequence::createFrom(actions.data(), actions.size())));
}

void ET_BOSS2_HEAD::startFire() {
    bool bodyAlive = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        ET_BOSS2_HEAD* piece = segments[i].get();
        // The tail is skipped because it inherits the body's startFire and would fire if asked. It
        // does not count as a living body either.
        if (piece->isRemoved() || dynamic_cast<ET_BOSS2_TAIL*>(piece)) continue;
        bodyAlive = true;
        // The delay follows the place in the list, so a wreck leaves its half second silent and
        // the others keep their timing.
        piece->scheduleOnce([piece](float) { piece->startFire(); }, kStartFireKey,
                            kSegmentFireStagger * static_cast<float>(i));
    }
    if (bodyAlive) return;
    shotCount = 0;
    // Scheduled before the direct first ring, so that fire can cancel it when the head is off the
    // screen.
    schedule([this](float dt) { fire(dt); }, kVolleyKey, kSpiralInterval);
    fire(0);
}

void ET_BOSS2_HEAD::fire(float) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getBattlePosition();
    if (!(p.x > 0 && p.x < win.width && p.y > 0 && p.y < win.height)) {
        shotCount = 0;
        unschedule(kVolleyKey);
        return;
    }
    // The turn handed over grows by 30 a ring, from 0 to 270 over the ten rings.
    boss::fireRingOfEight<EnemyProjectile3>(p, shotCount * 30.0);
    if (++shotCount >= kRingsPerSpiral) {
        shotCount = 0;
        unschedule(kVolleyKey);
    }
}

void ET_BOSS2_HEAD::removeEnemyAircraftAnimated(bool animated) {
    if (isRemoved()) return;
    // Dropping the pieces also drops their references to the head, so this one keeps it alive
    // until the method ends.
    eng::RefPtr<ET_BOSS2_HEAD> keepAlive(this);
    // The whole chain goes with the head; wrecks have scored already and stay silent.
    SegmentList chain;
    chain.swap(segments);
    auto& enemies = BattleRoster::current().enemies();
    for (auto& piece : chain) {
        auto it = std::find(enemies.begin(), enemies.end(), static_cast<EnemyAircraft*>(piece.get()));
        // A body's own removal leaves it in the roster, so it is taken out here; otherwise it
        // would stay listed after leaving the layer.
        if (it != enemies.end()) enemies.erase(it);
        piece->removeEnemyAircraftAnimated(animated);
        piece->removeFromParent(true);
    }
    EnemyAircraft::removeEnemyAircraftAnimated(animated);
}
