/*
 * Flies a homing laser by physics instead of by a timed action. The init hangs an invisible sprite
 * and its trail on the battle layer, gives the sprite a kicked body and schedules
 * moveToTargetPosition, which picks an enemy and ties the body to a mouse joint. From then on
 * update drags the joint's target after the enemy and tests for a hit. A hit, or reaching the goal
 * without a target, ends in removeProjectileAnimated, which undoes all of this and gives the laser
 * back to its pool. Body and joint are touched only through liveWorld, since the battle's world
 * can go before the laser does.
 */
#include "player/TraceLaser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/DataModel.h"
#include "battle/ActorBody.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "effects/Blade.h"
#include "effects/ParticleLaserHit.h"
#include "enemies/EnemyAircraft.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/ParticleBatch.h"
#include "player/ShotPool.h"

namespace {

// The enemies on the screen a laser picks its target from; room for the whole enemy list.
std::vector<EnemyAircraft*>& targetCandidates() {
    static std::vector<EnemyAircraft*> candidates;
    return candidates;
}

constexpr const char* kAcquireKey = "moveToTargetPosition";
constexpr float kAcquireDelay = 0.1f;       // the laser coasts on its kick this long
constexpr float kHomingFrequency = 45.0f;   // Hz of the steering joint
constexpr float kClosingFrequency = 75.0f;  // tighter once within kClosingDistance
constexpr float kClosingDistance = 50.0f;
constexpr float kJointDampingRatio = 2.5f;
constexpr float kBodyOffsetY = 10.0f;  // the body starts this far below the sprite

b2Vec2 toMetres(const eng::Vec2& p) { return b2Vec2(p.x * kMetresPerPoint, p.y * kMetresPerPoint); }

void addLaserHit(float sizeFactor, const eng::Vec2& at) {
    eng::ParticleBatch* batch = BattleRoster::current().fireBatch();
    if (!batch) return;
    if (ParticleLaserHit* spark = ParticleLaserHit::create(sizeFactor)) {
        spark->setPosition(at);
        batch->addChild(spark, 1);
    }
}

}  // namespace

TraceLaser* TraceLaser::createProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    return ShotPool::launch<TraceLaser>(position, force);
}

void TraceLaser::prepareForReuse() {
    ProjectileBase::prepareForReuse();
    removeTraceBody();
    blade = nullptr;
    targetSprit = nullptr;
    // Each flight has one replacement target; without this reset a reused laser would give up at
    // its first lost enemy.
    retargeted = false;
}

TraceLaser::TraceLaser() = default;

TraceLaser::~TraceLaser() {
    removeTraceBody();
    if (blade) {
        if (blade->getParent()) blade->removeFromParent(true);
        blade = nullptr;
    }
    targetSprit = nullptr;
}

bool TraceLaser::initProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force) {
    return initTraceLaser(position, force, kDamage, kBladeStroke);
}

// A 640 by 960 window gives (320, 1020).
eng::Vec2 TraceLaser::defaultGoal() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    return eng::Vec2(win.width * 0.5f, win.height + 60);
}

bool TraceLaser::initTraceLaser(const eng::Vec2& p, const eng::Vec2& force, int laserDamage, float stroke) {
    if (!initPicture("Images/fire.png")) return false;
    GameScene* layer = BattleRoster::current().layer();
    // Checked before anything is attached, so a failed init leaves no trail, body or timer behind.
    if (!layer || !layer->world()) return false;  // a homing laser needs the battle's physics
    setOpacity(0);
    setPosition(p);
    damage = laserDamage;
    targetPosition = defaultGoal();

    blade = Blade::create(kBladePicture, stroke, kBladePoints);
    if (blade) {
        blade->setOpacity(230);
        // Drained as it goes, but never left to remove itself: a fresh trail holds two points
        // or fewer for its first frames and would vanish at once. The laser takes it away.
        blade->setDrainInterval(Blade::kDefaultDrain);
        layer->addChild(blade, kBatchZ);
        blade->push(p);
    }
    layer->addChild(this, kBatchZ);
    // Needs the position set above, because the body is placed relative to the sprite.
    addNewTraceBodyWithForce(force);

    scheduleUpdate();
    schedule([this](float) { moveToTargetPosition(); }, kAcquireKey, kAcquireDelay);
    return true;
}

// Null once the battle's layer is gone or runs another world than the one the body was made in.
// The pointers to body and joint are stale then and may only be forgotten.
b2World* TraceLaser::liveWorld() const {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || layer->world() != bodyWorld_) return nullptr;
    return layer->world();
}

void TraceLaser::addNewTraceBodyWithForce(const eng::Vec2& force) {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || traceBody) return;
    const eng::Vec2 at(getPositionX(), getPositionY() - kBodyOffsetY);
    b2Body* body = createSensorCircleBody(*layer->world(), this, at, {1.0f / kPointsPerMetre, 10, 0.2f, true});
    body->ApplyForce(b2Vec2(force.x, force.y), body->GetWorldCenter(), true);

    traceBody = body;
    bodyWorld_ = layer->world();
}

void TraceLaser::addMouseJoint() {
    b2World* world = liveWorld();
    GameScene* layer = BattleRoster::current().layer();
    if (!world || !traceBody || !layer->borderBody() || mouseJoint) return;
    b2MouseJointDef def;
    def.bodyA = layer->borderBody();
    def.bodyB = traceBody;
    def.collideConnected = true;
    // Box2D fixes the joint's anchor on the body from this first target, so it must be the body's
    // own position. Starting at the enemy would put the anchor far outside the body; the real
    // target follows through SetTarget.
    def.target = traceBody->GetPosition();
    // Scaled by mass, so the pull is capped at an acceleration of 400 metres per second squared
    // whatever the body weighs.
    def.maxForce = 400.0f * traceBody->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, kHomingFrequency, kJointDampingRatio, def.bodyA, def.bodyB);
    mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    mouseJoint->SetTarget(toMetres(targetPosition));
}

void TraceLaser::setJointFrequency(float hertz) {
    if (!mouseJoint) return;
    float stiffness = 0, damping = 0;
    // The joint takes stiffness and damping, not hertz, so both are worked out again from the
    // masses of its bodies.
    b2LinearStiffness(stiffness, damping, hertz, kJointDampingRatio, mouseJoint->GetBodyA(), mouseJoint->GetBodyB());
    mouseJoint->SetStiffness(stiffness);
    mouseJoint->SetDamping(damping);
}

void TraceLaser::removeTraceBody() {
    b2World* world = liveWorld();
    // The joint goes first: destroying the body would destroy the joint with it and leave
    // mouseJoint dangling.
    if (mouseJoint && world) world->DestroyJoint(mouseJoint);
    if (traceBody && world) world->DestroyBody(traceBody);
    mouseJoint = nullptr;
    traceBody = nullptr;
    bodyWorld_ = nullptr;
}

void TraceLaser::prepareTargets(size_t enemies) { targetCandidates().reserve(enemies); }

// Runs from the timer and again from update when the first target is lost. With enemies listed but
// none on the screen, target and targetPosition stay as they are; an empty list sends the laser to
// the default goal.
void TraceLaser::moveToTargetPosition() {
    auto& enemies = BattleRoster::current().enemies();
    if (!enemies.empty()) {
        std::vector<EnemyAircraft*>& candidates = targetCandidates();
        if (candidates.capacity() < enemies.capacity()) candidates.reserve(enemies.capacity());
        // The list is shared by all lasers and holds plain pointers, valid only during this call.
        candidates.clear();
        const eng::Size win = eng::SceneManager::instance().getWinSize();
        const eng::Rect screen(0, 0, win.width, win.height);
        for (const auto& enemy : enemies) {
            if (!enemy->isRemoved() && screen.containsPoint(enemy->getWorldPosition()))
                candidates.push_back(enemy.get());
        }
        if (!candidates.empty()) {
            // lrand48 is never negative, so the remainder is a valid index. The draw advances the
            // generator whose state is part of the replay digest, so drawing more or less often
            // changes every later random number.
            EnemyAircraft* chosen = candidates[static_cast<size_t>(lrand48()) % candidates.size()];
            setTargetSprit(chosen);
            targetPosition = chosen->getWorldPosition();
        }
    } else {
        setTargetSprit(nullptr);
        targetPosition = defaultGoal();
    }
    if (!mouseJoint) addMouseJoint();
    // The timer would repeat every 0.1 seconds; one run is enough.
    unschedule(kAcquireKey);
}

bool TraceLaser::hitTarget(EnemyAircraft* target) {
    // Removing the enemy can drop its last other reference while this method still uses it.
    eng::RefPtr<EnemyAircraft> keepTarget(target);
    const eng::Vec2 at = getPosition();
    target->takeDamage(static_cast<float>(damage));
    if (target->hitPoints() <= 0) {
        target->removeEnemyAircraftAnimated(true);
        removeProjectileAnimated(true);
        return true;
    }
    addLaserHit(2.5f, at);
    addLaserHit(3.0f, at);
    target->projectileHit(at);
    addLaserHit(2.0f, at);
    removeProjectileAnimated(true);
    return true;
}

// The order matters: the trail gets this frame's position first, then the target is settled and
// tested, and the joint is moved last. A hit returns at once, because body and joint are gone by
// then.
void TraceLaser::update(float) {
    eng::RefPtr<TraceLaser> keepAlive(this);
    if (blade) blade->push(getPosition());

    EnemyAircraft* target = targetSprit.get();
    if (!target) {
        // No joint update is needed here: the joint still holds the goal it was given when the
        // target was dropped or never found.
        if (boundingBox().containsPoint(targetPosition)) removeProjectileAnimated(true);
        return;
    }
    if (target->isRemoved()) {
        // First loss: pick again. Second loss: drop the target and head for the goal, which the
        // code below still passes to the joint in this frame.
        if (!retargeted) {
            retargeted = true;
            moveToTargetPosition();
        } else {
            setTargetSprit(nullptr);
            targetPosition = defaultGoal();
        }
    } else {
        targetPosition = target->getWorldPosition();
        if (target->hitShape()) {
            // The engine turns clockwise in degrees, Box2D counterclockwise in radians: a rotation
            // of 90 becomes -pi / 2. The test itself runs in points, not metres, on both sides.
            const float angle = -target->getRotation() * eng::kPi / 180.0f;
            const b2Transform placed(b2Vec2(targetPosition.x, targetPosition.y), b2Rot(angle));
            const eng::Vec2 p = getPosition();
            if (target->hitShape()->TestPoint(placed, b2Vec2(p.x, p.y)) && hitTarget(target)) return;
        }
    }

    if (!mouseJoint) return;
    mouseJoint->SetTarget(toMetres(targetPosition));
    // Below 50 points the joint stiffens from 45 to 75 Hz and stays so, even if the distance grows
    // again.
    if (getPosition().distance(targetPosition) < kClosingDistance) setJointFrequency(kClosingFrequency);
}

void TraceLaser::removeProjectileAnimated(bool) {
    eng::RefPtr<TraceLaser> keepAlive(this);
    if (blade) {
        blade->removeFromParent(true);
        blade = nullptr;
    }
    // Lets go of the enemy, so a laser waiting in the pool does not keep it in memory.
    setTargetSprit(nullptr);
    removeTraceBody();
    removeFromParent(true);
    if (!getParent()) ShotPool::giveBack(this);
}
