/*
 * Gives enemies their default flight, heading, single shot and removal. methodForParsingPath turns
 * the roster's path into one action sequence that ends in moveDone, so start point, speed and path
 * name must be set before it runs. A finished flight and a destruction both end in
 * removeEnemyAircraftAnimated, where removed_ lets the work happen once. The step and curve
 * buffers are shared between flights, so one flight must be handed to runAction before the next is
 * built.
 */
#include "enemies/EnemyAircraft.h"
#include "battle/BattleRoster.h"
#include "events/BattleLog.h"

#include <algorithm>
#include <cmath>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "enemies/ActionLagrangeTo.h"
#include "enemies/EnemyPath.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/ParticleBatch.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter.h"

namespace {

// Enemy images face down: a node flying straight down keeps rotation 0.
constexpr float kDegreesPerRadian = 57.29578f;

void addToBatch(eng::ParticleBatch* batch, eng::Node* effect, const eng::Vec2& at) {
    if (!batch || !effect) return;
    effect->setPosition(at);
    batch->addChild(effect, 0);
}

// A flight's steps and curve pieces while it is built, kept from one enemy to the next.
std::vector<eng::FiniteTimeAction*>& flightSteps() {
    static std::vector<eng::FiniteTimeAction*> steps;
    return steps;
}

std::vector<PathSegment>& flightSegments() {
    static std::vector<PathSegment> segments;
    return segments;
}

}  // namespace

EnemyAircraft::EnemyAircraft() = default;

// A path of n points gives fewer than n moves plus the closing moveDone call, so points + 2 is
// enough. reserve never shrinks, so the longest path decides.
void EnemyAircraft::preparePathFlights(size_t points) {
    flightSteps().reserve(points + 2);
    flightSegments().reserve(points + 2);
}

EnemyAircraft::~EnemyAircraft() = default;

void EnemyAircraft::setPathName(std::string_view name) {
    // The roster's copy is used by pointer and must outlive this enemy's use of it; without one
    // the name is copied, and getPathName picks whichever is set.
    keptPathName_ = BattleRoster::current().keptPathName(name);
    if (keptPathName_) pathName_.clear();
    else pathName_.assign(name);
}

void EnemyAircraft::setDropItem(const std::string& name) {
    if (name != dropItem_) dropItem_ = name;
}

void EnemyAircraft::defineShape() {
    auto* circle = new HitCircle();
    circle->m_p.Set(0, 0);
    circle->m_radius = boundingBox().size.width * 0.5f;
    hitShape_.reset(circle);
}

void EnemyAircraft::enemyAircraftLogic(float) {
    const eng::Vec2 p = getPosition();
    // atan2(0, 0) would turn a resting enemy to face down, so it keeps its last heading instead.
    // Moving from (100, 500) to (90, 500) gives atan2(10, 0): 90 degrees, facing left.
    if (p.x != lastPosition_.x || p.y != lastPosition_.y) {
        setRotation(std::atan2(lastPosition_.x - p.x, lastPosition_.y - p.y) * kDegreesPerRadian);
    }
    lastPosition_ = p;
}

void EnemyAircraft::enemyAircraftFire(float) {
    // No craft: the timer stays and the shot is tried again at the next interval.
    Fighter* fighter = BattleRoster::current().fighter();
    if (!fighter) return;
    EnemyProjectile::createProjectileAtPostion(getBattlePosition(), fighter->getPosition());
    unschedule(kFireKey);
}

void EnemyAircraft::projectileHit(const eng::Vec2& position) {
    addToBatch(BattleRoster::current().fireBatch(), ParticleHit::create(), position);
    eng::AudioPlayer::instance().playEffect("Sounds/enemyHit.wav");
}

void EnemyAircraft::removeEnemyAircraftAnimated(bool animated) {
    // A second hit, or the path ending after a kill, must not score or remove the enemy again.
    if (removed_) return;
    removed_ = true;
    // Leaving the roster and the parent may release the last other reference; this one keeps the
    // object valid until the function returns.
    eng::RefPtr<EnemyAircraft> keepAlive(this);

    // Comes before the removal, because getBattlePosition converts through parent_.
    if (animated) explodeAndScore();

    BattleRoster::current().removeEnemy(this);
    stopAllActions();
    removeFromParent(true);
}

void EnemyAircraft::explodeAndScore() {
    DataModel* model = DataModel::sharedDataModel();
    const eng::Vec2 at = getBattlePosition();
    addToBatch(BattleRoster::current().fireBatch(), ParticleExploding::create(), at);
    addToBatch(BattleRoster::current().lineBatch(), ParticleEffect2::create(), at);
    addToBatch(BattleRoster::current().lineBatch(), ParticleEffect::create(), at);
    if (GameScene* layer = BattleRoster::current().layer()) layer->gridEffectAtPosition(at);
    eng::AudioPlayer::instance().playEffect("Sounds/enemyExpo.wav");
    model->addToTotalScore(score_);
    BattleLog& log = BattleLog::instance();
    if (log.isOpen()) {
        const char* kind = BattleLog::kindOf(*this);
        log.note("kill", "kind=%s score=%d x=%.0f y=%.0f", kind, score_, at.x, at.y);
        const char* role = BattleLog::roleOfKind(kind);
        // Empty role text adds no second log line. The score has already been added, whether or
        // not the log is open.
        if (*role && BattleLog::isMainPart(kind))
            log.note(*role == 'b' ? "boss_down" : "midboss_down", "kind=%s", kind);
    }
}

void EnemyAircraft::moveDone() { removeEnemyAircraftAnimated(false); }

void EnemyAircraft::enterBattle(eng::Node* parent, int z) {
    if (parent) parent->addChild(this, z);
    BattleRoster::current().enemies().push_back(this);
}

void EnemyAircraft::scheduleLogic() {
    schedule([this](float dt) { enemyAircraftLogic(dt); }, kLogicKey, 0);
}

void EnemyAircraft::scheduleFire(float interval) {
    schedule([this](float dt) { enemyAircraftFire(dt); }, kFireKey, interval);
}

eng::Vec2 EnemyAircraft::getWorldPosition() const {
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

eng::Vec2 EnemyAircraft::getBattlePosition() const {
    GameScene* layer = BattleRoster::current().layer();
    // Directly on the layer, position_ is already in its space; under a sprite batch it has to go
    // through world space. Without a layer the raw position_ is returned.
    if (!layer || parent_ == layer) return position_;
    return layer->convertToNodeSpace(getWorldPosition());
}

// Fallback for a path that is missing or has fewer than two points. It overwrites moveSpeed_ with
// twice the floor's speed, so 60 becomes 120.
void EnemyAircraft::fallStraightDown() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const float h = boundingBox().size.height;
    setPosition(startPosition_.x, win.height + h);
    GameScene* layer = BattleRoster::current().layer();
    if (startPosition_.x <= 0 || startPosition_.x >= win.width || !layer || layer->tileMapSpeed() <= 0) {
        // Off the screen's width, or no floor to fall with: nothing to fly.
        moveDone();
        return;
    }
    moveSpeed_ = static_cast<float>(2.0 * layer->tileMapSpeed());
    auto* fall = eng::MoveTo::create((win.height + h) / moveSpeed_, eng::Vec2(startPosition_.x, -h));
    auto* done = eng::CallFunc::create([this]() { moveDone(); });
    runAction(eng::Sequence::create(fall, done));
}

// Appends to the caller's own vector, which must be cleared before it is used again. The position
// is set first because the opening move starts from wherever the enemy stands.
void EnemyAircraft::runPathSequence(const eng::Vec2& start, std::vector<eng::FiniteTimeAction*>& actions) {
    actions.push_back(eng::CallFunc::create([this]() { moveDone(); }));
    setPosition(start);
    runAction(eng::Sequence::create(actions));
}

void EnemyAircraft::methodForParsingPath() {
    EnemyPath* path = BattleRoster::current().enemyPath(getPathName().c_str());
    // A null path counts as empty and takes the fallback, so `path` can be used unchecked below
    // it.
    const size_t n = path ? path->count() : 0;
    if (n <= 1) {
        fallStraightDown();
        return;
    }
    if (!(moveSpeed_ > 0)) {
        // A path flown at no speed would never end: the enemy leaves at once.
        setPosition(path->at(0) + eng::Vec2(shiftPath_ || n == 2 ? startPosition_.x : 0, 0));
        moveDone();
        return;
    }

    std::vector<eng::FiniteTimeAction*>& actions = flightSteps();
    actions.clear();
    if (n == 2) {
        shiftPath_ = true;
        const eng::Vec2 shift(startPosition_.x, 0);
        const eng::Vec2 a = path->at(0) + shift, b = path->at(1) + shift;
        actions.push_back(eng::MoveTo::create(a.distance(b) / moveSpeed_, b));
        runPathSequence(a, actions);
        return;
    }

    const float shiftX = shiftPath_ ? startPosition_.x : 0;
    std::vector<PathSegment>& segments = flightSegments();
    buildCurveSegments(path->getPoints(), shiftX, segments);
    for (const PathSegment& s : segments) {
        // Both control points are the middle point, and the knots say when it is passed. Halves of
        // 100 and 300 give length 400 and a middle knot of 0.25: at speed 200 the curve lasts 2
        // seconds and passes the middle after 0.5.
        CurveConfig config;
        config.endPosition = s.end;
        config.controlPoint_1 = s.middle;
        config.controlPoint_2 = s.middle;
        actions.push_back(ActionLagrangeTo::create(s.length / moveSpeed_, config, s.knots));
    }
    runPathSequence(path->at(0) + eng::Vec2(shiftX, 0), actions);
}
