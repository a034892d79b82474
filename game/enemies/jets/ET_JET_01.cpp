/*
 * Creates, flies and removes a squadron's jet, in steps the other jet kinds reuse. initJet loads
 * the picture, attaches the jet to the scene and hands over to initInfo, which lists it, reads the
 * script entry and starts the flight before the timers. The jets of a squadron share one counter,
 * kept on the first of them and lowered as they are removed. Kinds with a flight of their own
 * build it from the aiming, dive and zigzag helpers.
 */
#include "enemies/jets/ET_JET_01.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SpriteBatch.h"

namespace {
// Every jet picture lives on the enemy sheet; its batch sits just above the floor.
constexpr const char* kEnemySheet = "SpriteSheet/enemySprite.png";
constexpr int kEnemyBatchZ = 1;
constexpr float kFirstShotDelay = 1.5f;
// A zigzag's steps: three a leg, a dozen legs at most, and the end.
constexpr size_t kZigzagSteps = 64;

std::vector<eng::FiniteTimeAction*>& zigzagSteps() {
    static std::vector<eng::FiniteTimeAction*> steps;
    return steps;
}
}  // namespace

void ET_JET_01::prepareJets(size_t jets) {
    BattleRoster::current().prepareSpriteBatch(kEnemySheet, jets);
    // Twelve legs of three steps and the end make 37, so a zigzag fills the list without
    // allocating.
    zigzagSteps().reserve(kZigzagSteps);
}

ET_JET_01* ET_JET_01::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_01>(info, parent);
}

bool ET_JET_01::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy1.png", eng::Color3B(255, 16, 16), info, parent);
}

bool ET_JET_01::initJet(const char* frame, const eng::Color3B& tint, const ScriptAttributes& info,
                        EnemyAircraft* parent, bool shifted) {
    if (!initWithSpriteFrameName(frame)) return false;
    if (GameScene* layer = BattleRoster::current().layer()) {
        if (eng::SpriteBatch* batch = BattleRoster::current().sharedSpriteBatch(kEnemySheet, layer, kEnemyBatchZ))
            batch->addChild(this);
        else layer->addChild(this, kEnemyBatchZ);
    }
    setColor(tint);
    // Set before initInfo, because the path is parsed and the flight started in there.
    if (shifted) setShiftPath(true);
    initInfo(info, parent);
    defineShape();
    return true;
}

void ET_JET_01::setParentEnemy(EnemyAircraft* parent) {
    if (parentEnemy.get() != parent) parentEnemy = parent;
}

void ET_JET_01::initInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    BattleRoster::current().enemies().push_back(this);
    setParentEnemy(parent);

    auto text = [&info](const char* key) -> std::string_view {
        auto it = info.find(key);
        return it == info.end() ? std::string_view() : std::string_view(it->second);
    };
    // Script positions are doubled: a pos_x of 160 starts the jet at 320.
    setStartPosition({2 * scriptFloat(text("pos_x")), 2 * scriptFloat(text("pos_y"))});
    const int num = scriptInt(text("num"));
    setPathName(text("path"));
    startWithHitPoints(scriptFloat(text("hit_point")));
    const int speed = scriptInt(text("speed"));
    // A script speed of 150 becomes 300; zero or less takes the scene's jet speed undoubled, or 0
    // without a scene.
    if (speed > 0) {
        setMoveSpeed(2.0f * static_cast<float>(speed));
    } else {
        GameScene* layer = BattleRoster::current().layer();
        setMoveSpeed(layer ? static_cast<float>(layer->enemyJetSpeed()) : 0);
    }
    setScore(scriptInt(text("score")));
    setDropItem(std::string(text("item")));

    // Must come before the flight starts: a jet that leaves at once lowers the count, and setting
    // it afterwards would undo that.
    squadronCount = num;
    methodForParsingPath();
    if (isRemoved()) return;  // left at once (nothing to fly): no timers on a jet that is gone
    scheduleFire(kFirstShotDelay);
    scheduleLogic();
}

void ET_JET_01::removeEnemyAircraftAnimated(bool animated) {
    if (!isRemoved()) {
        // The first jet has no parent and counts on itself; the reference the others hold keeps
        // its counter alive after it has gone. In a squadron of three, two shot down and a last
        // one flying off leave no pickup.
        auto* owner = dynamic_cast<ET_JET_01*>(parentEnemy.get());
        if (!owner) owner = this;
        --owner->squadronCount;
        if (owner->squadronCount <= 0 && animated) dropCarriedItem();
    }
    EnemyAircraft::removeEnemyAircraftAnimated(animated);
}

void ET_JET_01::aimAtFighter(const eng::Vec2& from, eng::Vec2& unit, double& distance) {
    Fighter* fighter = BattleRoster::current().fighter();
    const eng::Vec2 to = fighter ? fighter->getPosition() : eng::Vec2(0, 0);
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance > 0)) {
        distance = 0;
        unit = eng::Vec2(0, -1);
        return;
    }
    // From (100, 500) to a craft at (400, 100) the distance is 500 and the unit vector (0.6,
    // -0.8).
    unit = eng::Vec2(static_cast<float>(dx / distance), static_cast<float>(dy / distance));
}

int ET_JET_01::randomSpin() { return (lrand48() & 1) ? 1 : -1; }

eng::MoveTo* ET_JET_01::diveAtFighter(float reachHeights, double speedFactor) {
    if (isRemoved()) return nullptr;
    if (!(moveSpeed() > 0)) {
        // Could never reach anything: it leaves instead of hanging where it is for good.
        removeEnemyAircraftAnimated(false);
        return nullptr;
    }
    const float h = eng::SceneManager::instance().getWinSize().height;
    const eng::Vec2 p = getPosition();
    eng::Vec2 u;
    double d = 0;
    aimAtFighter(p, u, d);
    // The time is that for reaching the craft, yet the move covers the full reach, so a nearer
    // craft means a faster dive. At speed 200 and factor 1.5, a craft 600 points away gives 2 s
    // whatever the reach.
    const float duration = static_cast<float>(d / (speedFactor * moveSpeed()));
    return eng::MoveTo::create(duration, p + u * (reachHeights * h));
}

void ET_JET_01::runZigzag(int legs, double speedFactor, float pause, const std::function<void()>& fire) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Size box = boundingBox().size;
    eng::Vec2 q(startPosition().x - 100, win.height + 100);
    setPosition(q);
    // Without speed the durations below would divide by zero, so the jet skips its sweeps.
    if (!(moveSpeed() > 0)) {
        moveDone();
        return;
    }
    std::vector<eng::FiniteTimeAction*>& actions = zigzagSteps();
    actions.clear();
    for (int i = 0; i < legs; ++i) {
        // For a 100 x 80 jet on a 640 x 960 screen, the start is at y 1060 and the targets at y
        // 900, 820 and so on, with x swinging between 540 and 100.
        const float step = i == 0 ? box.height + 80 : 80;
        const bool leftHalf = static_cast<double>(q.x) < static_cast<double>(win.width) / 2;
        const eng::Vec2 target(leftHalf ? win.width - box.width : box.width, q.y - step);
        const float duration = static_cast<float>(q.distance(target) / (speedFactor * moveSpeed()));
        actions.push_back(eng::EaseInOut::create(eng::MoveTo::create(duration, target), 2.0f));
        actions.push_back(eng::CallFunc::create(fire));
        if (pause > 0) actions.push_back(eng::DelayTime::create(pause));
        q = target;
    }
    actions.push_back(eng::CallFunc::create([this]() { moveDone(); }));
    runAction(eng::Sequence::create(actions));
}
