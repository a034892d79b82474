/*
 * Flies a core with four pods around the screen in an endless sequence of eight moves, spinning it
 * before each move and firing after it. Pods are children of the core, so they travel and turn
 * with it, while the list in sides is used to give them orders. As long as one pod lives the pods
 * do the firing; after that the core fires two spirals, one turning each way, which share one
 * counter. Removing the core removes the pods first.
 */
#include "enemies/bosses/ET_BOSS6_CORE.h"

#include <array>
#include <cmath>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "enemies/bosses/BossPatterns.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile3.h"

namespace {

constexpr float kSpeed = 400;
constexpr double kPodHitPointShare = 0.3;
constexpr float kWaitBeforeMove = 2.0f;
constexpr float kWaitAfterMove = 4.0f;
constexpr float kMoveEaseRate = 2.0f;
constexpr float kPodBurstDelay = 2.0f;
constexpr float kSpiralInterval = 0.1f;
constexpr float kReverseSpiralDelay = 0.3f;
constexpr int kRingsPerSpiral = 25;

// Corners of the core, from the bottom left of its picture, and the pods' turns there.
struct PodPlace {
    float x, y, rotation;
};
// The order matters to startFire, which splits the pods by even and odd place: 0 and 2 are
// opposite corners, and so are 1 and 3.
constexpr PodPlace kPodPlaces[4] = {{-42, -42, 0}, {-42, 192, 90}, {192, 192, 180}, {192, -42, 270}};

constexpr size_t kPodListRoom = 6;
constexpr size_t kPodCount = 4;

// The pods' list and the core's children list, made at the battle's load for its arrival.
std::vector<eng::RefPtr<ET_BOSS6_SIDE>>& keptPodList() {
    static std::vector<eng::RefPtr<ET_BOSS6_SIDE>> kept;
    return kept;
}
std::vector<eng::Node*>& keptChildrenList() {
    static std::vector<eng::Node*> kept;
    return kept;
}
}  // namespace

// Only reserves room; spawnSide takes both lists over when the boss arrives.
void ET_BOSS6_CORE::prepareForBattle() {
    keptPodList().reserve(kPodListRoom);
    keptChildrenList().reserve(kPodCount);
}

ET_BOSS6_CORE* ET_BOSS6_CORE::enemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    auto* core = new ET_BOSS6_CORE();
    return eng::autoreleaseIfInit(core, core->initEnemyAircraftWithInfo(info, hp, points));
}

void ET_BOSS6_CORE::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS6_CORE::initEnemyAircraftWithInfo(const ScriptAttributes&, int hp, int points) {
    if (!initWithFile(kImage)) return false;
    if (GameScene* layer = BattleRoster::current().layer()) layer->addChild(this, 1);
    setColor(eng::Color3B(120, 150, 220));
    initInfo();
    defineShape();
    setScore(points);
    startWithHitPoints(static_cast<float>(hp));
    // Needs the hit points and score set above, because the pods take theirs from the core.
    spawnSide();
    return true;
}

void ET_BOSS6_CORE::initInfo() {
    BattleRoster::current().enemies().push_back(this);
    setMoveSpeed(kSpeed);
    setPosition(-200, eng::SceneManager::instance().getWinSize().height + 300);
    methodForParsingPath();
}

void ET_BOSS6_CORE::spawnSide() {
    // Swapping takes over the list prepared at load without copying. The reserve after it covers
    // the case where nothing was prepared.
    if (sides.empty() && sides.capacity() < kPodListRoom) sides.swap(keptPodList());
    sides.reserve(kPodListRoom);
    adoptChildrenRoom(keptChildrenList());
    // The fraction is cut off: a core of 1000 gives each pod 300.
    const int hp = static_cast<int>(static_cast<double>(hitPoints()) * kPodHitPointShare);
    for (int i = 0; i < static_cast<int>(kPodCount); ++i) {
        ET_BOSS6_SIDE* pod = ET_BOSS6_SIDE::enemyAircraftWithInfo(hp, score(), i + 1);
        // A pod that cannot be made is skipped and those after it move up a place, which changes
        // their even or odd turn in startFire.
        if (!pod) continue;
        pod->setPosition(kPodPlaces[i].x, kPodPlaces[i].y);
        pod->setRotation(kPodPlaces[i].rotation);
        sides.emplace_back(pod);
        addChild(pod);
    }
}

void ET_BOSS6_CORE::defineShape() { setHitShape(ET_BOSS6_SIDE::createHullShape()); }

void ET_BOSS6_CORE::methodForParsingPath() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const float W = win.width, H = win.height;
    stopAllActions();
    if (!(moveSpeed() > 0)) return;
    // Two mirrored tours of four moves; the first point of each is only where it nominally starts.
    const eng::Vec2 tours[2][5] = {
        {{0, H + 50}, {W / 2, 0.75f * H}, {20, 0.75f * H}, {W - 20, 0.75f * H}, {W - 20, -50}},
        {{W, H + 50}, {W / 2, 0.75f * H}, {W - 20, 0.75f * H}, {20, 0.75f * H}, {20, -50}},
    };
    // The tours mirror each other, so one set of lengths serves both. The first move really starts
    // from the place set in initInfo but keeps the nominal time: on a 640 by 960 screen about 750
    // units are flown in the 1.08 seconds worked out for 432.
    for (int leg = 0; leg < 4; ++leg) legDuration[leg] = tours[0][leg].distance(tours[0][leg + 1]) / moveSpeed();

    // The call-backs hold the boss and a leg only, small enough to live in the call-back
    // itself, and the steps sit on the stack: the boss's arrival makes no list.
    std::array<eng::FiniteTimeAction*, 40> actions{};
    size_t count = 0;
    for (const auto& tour : tours) {
        for (int leg = 0; leg < 4; ++leg) {
            actions[count++] = eng::CallFunc::create([this, leg]() { spinForLeg(leg); });
            actions[count++] = eng::DelayTime::create(kWaitBeforeMove);
            actions[count++] =
                eng::EaseInOut::create(eng::MoveTo::create(legDuration[leg], tour[leg + 1]), kMoveEaseRate);
            actions[count++] = eng::CallFunc::create([this]() { startFire(); });
            actions[count++] = eng::DelayTime::create(kWaitAfterMove);
        }
    }
    runAction(eng::RepeatForever::create(eng::Sequence::createFrom(actions.data(), count)));
}

// Runs beside the tour as its own action. It starts two seconds before the move and lasts three
// seconds longer than it, so it ends one second after the move, well before the next spin. A leg
// of 1.5 seconds gives 4.5 seconds and a target of 1890 degrees.
void ET_BOSS6_CORE::spinForLeg(int leg) {
    const float d = legDuration[leg];
    runAction(eng::EaseSineInOut::create(eng::RotateTo::create(d + 3, (d + 2) * 540)));
}

void ET_BOSS6_CORE::startRotate1() { spinForLeg(0); }
void ET_BOSS6_CORE::startRotate2() { spinForLeg(1); }
void ET_BOSS6_CORE::startRotate3() { spinForLeg(2); }
void ET_BOSS6_CORE::startRotate4() { spinForLeg(3); }

void ET_BOSS6_CORE::startFire() {
    bool podAlive = false;
    for (size_t i = 0; i < sides.size(); ++i) {
        ET_BOSS6_SIDE* pod = sides[i].get();
        if (pod->isRemoved()) continue;
        podAlive = true;
        // Even places fire at once and odd ones two seconds later with their other pattern, so the
        // two diagonals take turns.
        if (i % 2 == 0) pod->startFire();
        else pod->scheduleOnce([pod](float) { pod->startFire2(); }, ET_BOSS6_SIDE::kStartBurstKey, kPodBurstDelay);
    }
    if (podAlive) return;
    shotCount = 0;
    // Both spirals count with shotCount, so one still running would disturb the new count.
    unschedule(kReverseSpiralKey);
    // The two spirals take a little over five seconds together, while the waits alone put at least
    // six between two calls of startFire.
    schedule([this](float dt) { fire3(dt); }, kSpiralKey, kSpiralInterval);
}

// Fires 25 rings with turns from 0 to 720, then resets the counter and hands over to fire4 after a
// short pause.
void ET_BOSS6_CORE::fire3(float) {
    boss::fireRingOfEight<EnemyProjectile3>(getBattlePosition(), shotCount * 30.0);
    if (++shotCount < kRingsPerSpiral) return;
    shotCount = 0;
    unschedule(kSpiralKey);
    schedule([this](float dt) { fire4(dt); }, kReverseSpiralKey, kSpiralInterval, eng::kRepeatForever,
             kReverseSpiralDelay);
}

// The same 25 rings with the turn negated, 0 down to -720. The schedule has no end of its own, so
// the unschedule below is what stops it.
void ET_BOSS6_CORE::fire4(float) {
    boss::fireRingOfEight<EnemyProjectile3>(getBattlePosition(), -shotCount * 30.0);
    if (++shotCount < kRingsPerSpiral) return;
    shotCount = 0;
    unschedule(kReverseSpiralKey);
}

void ET_BOSS6_CORE::removeEnemyAircraftAnimated(bool animated) {
    if (isRemoved()) return;
    eng::RefPtr<ET_BOSS6_CORE> keepAlive(this);
    // Pods still on board go with the core (and score when it is shot down).
    std::vector<eng::RefPtr<ET_BOSS6_SIDE>> pods;
    // Emptying sides first means nothing can reach the pods through the core while they are being
    // removed; the local list holds them until the method ends.
    pods.swap(sides);
    for (auto& pod : pods) {
        pod->removeEnemyAircraftAnimated(animated);
        pod->removeFromParent(true);
    }
    EnemyAircraft::removeEnemyAircraftAnimated(animated);
}
