/*
 * Drives a beam that is a tall sprite in a clipped batch: moving the top of the batch's clipRect
 * sets how much of it shows, and the sprite isn't shortened. Each update steps the regrowth,
 * applies boost, follows the craft and looks for the lowest enemy within reach. A hit cuts the
 * clip there and burns the enemy; without one the clip grows back towards the top of the screen.
 * Growth, hits and held fire all write that one clipRect, so a running growth is stopped before
 * either of the others sets it.
 */
#include "player/LaserBeam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "effects/ClipSpriteBatchNode.h"
#include "effects/ParticleLaserHit.h"
#include "effects/ResizeToOriginal.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/Fighter.h"

namespace {

const std::string kLaserSound = "Sounds/laser.wav";  // kept so the half-second loop allocates nothing
constexpr const char* kSoundKey = "updateSound";
constexpr float kRadiansPerDegree = 0.017453292f;

// One width of the beam. The tag marks the action easing to it, so widthStep can tell which step
// is under way.
struct WidthStep {
    float scale;
    float damage;
    int tag;
};
constexpr WidthStep kOriginal{0.5f, 800, 50};
constexpr WidthStep kStep1{0.62f, 1600, 100};
constexpr WidthStep kStep2{0.74f, 2400, 200};
constexpr WidthStep kStep3{0.86f, 3200, 300};
constexpr WidthStep kBoost{1.0f, 5000, 400};

ClipSpriteBatchNode* laserBatch() {
    GameScene* layer = BattleRoster::current().layer();
    return layer ? layer->laserBatch() : nullptr;
}

eng::Size winSize() { return eng::SceneManager::instance().getWinSize(); }

// The beam's header and tail, from the recycled blocks like the beam.
struct LaserPart final : eng::Sprite, eng::RecycledStorage {};

eng::Sprite* createLaserPart(const char* picture) {
    auto* part = new LaserPart();
    return eng::autoreleaseIfInit<eng::Sprite>(part, part->initWithFile(picture));
}

// The beam's nine-frame flicker. Kept to the end of the program on purpose, as the medals'
// turn: its frames must not be let go after the device.
eng::Animation*& keptFlicker() {
    static eng::Animation* flicker = nullptr;
    return flicker;
}

// Box2D transform of a hit shape placed at p with the node's rotation (whole degrees, clockwise).
b2Transform placedAt(const eng::Vec2& p, float rotation) {
    // The cast cuts the fraction and the minus below turns clockwise into Box2D's
    // counter-clockwise: 90.7 becomes 90, then about -1.571 radians.
    const float degrees = static_cast<float>(static_cast<int>(rotation));
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(-degrees * kRadiansPerDegree));
}

// GetType picks the matching cast; edge and chain shapes reach the default and count as not
// touching.
bool touchesBeam(const b2PolygonShape& beam, const b2Transform& beamAt, const b2Shape* shape,
                 const b2Transform& shapeAt) {
    b2Manifold manifold;
    manifold.pointCount = 0;
    switch (shape->GetType()) {
    case b2Shape::e_circle:
        b2CollidePolygonAndCircle(&manifold, &beam, beamAt, static_cast<const b2CircleShape*>(shape), shapeAt);
        break;
    case b2Shape::e_polygon:
        b2CollidePolygons(&manifold, &beam, beamAt, static_cast<const b2PolygonShape*>(shape), shapeAt);
        break;
    default: return false;
    }
    return manifold.pointCount > 0;
}

}  // namespace

LaserExtension* LaserExtension::create() { return eng::createAutoreleased<LaserExtension>(); }

LaserExtension::LaserExtension() = default;

// Header, tail and glows hang on the battle's layer and spark batch, not on the beam, so they must
// be taken down here. The checks also cover a beam whose init failed early, with parts still null
// and rings empty.
LaserExtension::~LaserExtension() {
    eng::AudioPlayer::instance().stopEffect(soundId);
    stopGrowth();
    if (ClipSpriteBatchNode* batch = laserBatch()) batch->stopAllActions();
    if (laserTail && laserTail->getParent()) laserTail->removeFromParent(true);
    if (laserHeader && laserHeader->getParent()) laserHeader->removeFromParent(true);
    dropGlowRing(muzzleGlow_);
    dropGlowRing(hitGlow_);
}

// The release drops the reference taken by the retain at the end of the previous call. Nine frames
// at 0.08 s make a 0.72 s cycle, or 0.36 s at boost's speed of 2.
void LaserExtension::prepareForBattle(size_t beams) {
    // A beam let go of in the frame a new one comes holds its parts a moment longer.
    eng::recycled_blocks::reserve(sizeof(LaserPart), 2 * beams);
    eng::Animation*& kept = keptFlicker();
    if (kept) kept->release();
    kept = eng::Animation::create();
    char frame[16];
    for (int i = 1; i <= 9; ++i) {
        std::snprintf(frame, sizeof frame, "laser%d.png", i);
        kept->addSpriteFrameWithName(frame);
    }
    kept->setDelayPerUnit(0.08f);
    kept->retain();
}

bool LaserExtension::init() {
    if (!initWithSpriteFrameName(kFirstFrame)) return false;
    const Fighter* craft = BattleRoster::current().fighter();
    GameScene* layer = BattleRoster::current().layer();
    ClipSpriteBatchNode* batch = laserBatch();
    if (!craft || !layer || !batch) return false;
    // Both pictures before anything is attached, so a failure leaves nothing behind.
    laserHeader = createLaserPart(kHeaderImage);
    laserTail = createLaserPart(kTailImage);
    if (!laserHeader || !laserTail) return false;

    setAnchorPoint(eng::Vec2(0.5f, 0));
    setPosition(craft->getPosition());
    setOpacity(235);
    setScaleX(kOriginal.scale);
    damagePerSecond = kOriginal.damage;

    if (!keptFlicker()) prepareForBattle(0);
    eng::Speed* flicker = eng::Speed::create(eng::RepeatForever::create(eng::Animate::create(keptFlicker())), 1.0f);
    flicker->setTag(kAnimationTag);
    runAction(flicker);

    const float w = winSize().width;
    beamRect = eng::Rect(0, 0, w, craft->getPositionY() - 40);
    batch->clipRect = beamRect;
    // The beam joins the clipped batch instead of calling joinBattle, so hitShape stays null and
    // it has no hit circle.
    batch->addChild(this);
    scheduleUpdate();

    laserHeader->setAnchorPoint(eng::Vec2(0.5f, 0));
    laserHeader->setPosition(getPositionX(), -laserHeader->getContentSize().height);
    laserHeader->setScale(getScaleX());
    layer->addChild(laserHeader.get(), 3);

    laserTail->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    laserTail->setPosition(getPosition());
    laserTail->setScale(getScaleX());
    laserTail->setOpacity(getOpacity());
    layer->addChild(laserTail.get(), 3);
    buildGlowRing(muzzleGlow_);
    buildGlowRing(hitGlow_);
    growth_ = ResizeToOriginal::create(1.0f, winSize().height + 4, laserHeader.get());
    if (growth_) growth_->setTag(kGrowTag);
    return true;
}

// Starts the one growth action directly on the batch, not through runAction, so the batch's
// stopAllActions doesn't end it and stopGrowth must. growing_ goes up after the null checks, so
// while it is true growth_ can be used unchecked.
void LaserExtension::startGrowth(float duration, float height) {
    ClipSpriteBatchNode* batch = laserBatch();
    if (!growth_ || !batch) return;
    growth_->initWithDuration(duration, height, laserHeader.get());
    growth_->startWithTarget(batch);
    growing_ = true;
}

void LaserExtension::stepGrowth(float dt) {
    if (!growing_) return;
    if (!laserBatch()) {
        stopGrowth();
        return;
    }
    growth_->step(dt);
    if (growth_->isDone()) stopGrowth();
}

void LaserExtension::stopGrowth() {
    if (!growing_) return;
    growing_ = false;
    growth_->stop();
}

// The flag goes up before updateSound(0), which plays nothing while it is false. That call gives
// the first sound at once, half a second ahead of the schedule; repeated calls change nothing.
void LaserExtension::resumeFire() {
    if (firing) return;
    firing = true;
    updateSound(0);
    schedule([this](float dt) { updateSound(dt); }, kSoundKey, 0.5f);
}

void LaserExtension::stopFire() {
    firing = false;
    eng::AudioPlayer::instance().stopEffect(soundId);
    unschedule(kSoundKey);
}

void LaserExtension::updateSound(float) {
    if (firing) soundId = eng::AudioPlayer::instance().playEffect(kLaserSound);
}

// Runs every frame during a boost, so it must do nothing when the step is under way (its tag) or
// reached (its scale). Damage jumps at once while the width takes a second; the beam widens in x
// alone, header and tail scale evenly.
void LaserExtension::widthStep(float scale, float damage, int tag) {
    if (getActionByTag(tag) || getScaleX() == scale) return;
    damagePerSecond = damage;
    eng::ScaleTo* widen = eng::ScaleTo::create(1.0f, scale, 1.0f);
    widen->setTag(tag);
    runAction(widen);
    if (laserHeader) laserHeader->runAction(eng::ScaleTo::create(1.0f, scale));
    if (laserTail) laserTail->runAction(eng::ScaleTo::create(1.0f, scale));
}

void LaserExtension::originalLaserBeam() { widthStep(kOriginal.scale, kOriginal.damage, kOriginal.tag); }
void LaserExtension::upgradeLaserBeam1() { widthStep(kStep1.scale, kStep1.damage, kStep1.tag); }
void LaserExtension::upgradeLaserBeam2() { widthStep(kStep2.scale, kStep2.damage, kStep2.tag); }
void LaserExtension::upgradeLaserBeam3() { widthStep(kStep3.scale, kStep3.damage, kStep3.tag); }
void LaserExtension::boostLaserBeam() { widthStep(kBoost.scale, kBoost.damage, kBoost.tag); }

// A level outside 0 to 3 leaves width and damage as they are. update also calls this when boost
// runs out, to ease back from 1.0 to the level's own width.
void LaserExtension::setLaserBeam() {
    switch (upgraded) {
    case 0: originalLaserBeam(); break;
    case 1: upgradeLaserBeam1(); break;
    case 2: upgradeLaserBeam2(); break;
    case 3: upgradeLaserBeam3(); break;
    default: break;
    }
}

void LaserExtension::setUpgraded(int level) {
    upgraded = level;
    setLaserBeam();
}

// Fills the ring with stopped systems that stay attached after their sparks end, for fireGlow to
// restart. If one can't be made, the ring works with the count already stored.
void LaserExtension::buildGlowRing(GlowRing& ring) {
    eng::ParticleBatch* sparks = BattleRoster::current().fireBatch();
    if (!sparks) return;
    for (size_t i = 0; i < kGlowRing; ++i) {
        ParticleLaserHit* glow = ParticleLaserHit::create(1.0f);
        if (!glow) return;
        ring.startSize = glow->getStartSize();
        ring.endSize = glow->getEndSize();
        glow->setAutoRemoveOnFinish(false);
        glow->stopSystem();
        sparks->addChild(glow, 4);
        ring.systems[ring.count++] = glow;
    }
}

// Sizes start from the ring's stored originals, since scaling the glow's own size by 1.5 would
// give 2.25 on reuse. At 60 frames a second a full ring comes round after 32/60, about 0.53 s. The
// empty check also keeps the modulo from dividing by zero.
void LaserExtension::fireGlow(GlowRing& ring, float sizeFactor, const eng::Vec2& at) {
    if (ring.count == 0) return;
    ParticleLaserHit* glow = ring.systems[ring.next].get();
    ring.next = (ring.next + 1) % ring.count;
    glow->setStartSize(ring.startSize * sizeFactor);
    glow->setEndSize(ring.endSize * sizeFactor);
    glow->setPosition(at);
    glow->resetSystem();
}

void LaserExtension::dropGlowRing(GlowRing& ring) {
    for (size_t i = 0; i < ring.count; ++i) {
        if (ring.systems[i]->getParent()) ring.systems[i]->removeFromParent(true);
        ring.systems[i] = nullptr;
    }
    ring.count = 0;
}

// Needs a craft; update returns earlier when there is none. The clip ends 40 points below the
// craft and the beam's foot is 20 above it, so the whole beam lies outside the clip.
void LaserExtension::hideBeam(float width) {
    const Fighter* craft = BattleRoster::current().fighter();
    beamRect = eng::Rect(0, 0, width, craft->getPositionY() - 40);
    if (ClipSpriteBatchNode* batch = laserBatch()) {
        // A growth left running would pull the clip back up the moment fire resumes.
        stopGrowth();
        batch->clipRect = beamRect;
    }
    if (laserHeader) laserHeader->setPosition(getPositionX(), -laserHeader->getContentSize().height);
    if (laserTail) laserTail->setVisible(false);
}

// reach comes in as the limit an enemy must be under and goes out as the chosen enemy's distance,
// or unchanged when the result is null.
EnemyAircraft* LaserExtension::nearestEnemyInBeam(float& reach, float scale, float footY, float beamWidth,
                                                  float beamHeight) const {
    const eng::Size win = winSize();
    const eng::Rect screen(0, 0, win.width, win.height);
    // Half of the middle 30 percent: a beam 100 wide tests 15 to either side of its centre.
    const float w = 0.5f * (0.3f * beamWidth);
    b2PolygonShape beamBox;
    beamBox.SetAsBox(w, 0.5f * beamHeight, b2Vec2(0, 0.5f * beamHeight), 0);
    const b2Transform beamAt(b2Vec2(getPositionX(), footY), b2Rot(0));

    EnemyAircraft* nearest = nullptr;
    auto& enemies = BattleRoster::current().enemies();
    for (size_t i = enemies.size(); i-- > 0;) {
        EnemyAircraft* enemy = enemies[i].get();
        if (!enemy || enemy->isRemoved() || !enemy->hitShape()) continue;
        const eng::Vec2 e = enemy->getWorldPosition();
        if (!screen.containsPoint(e)) continue;
        if (!touchesBeam(beamBox, beamAt, enemy->hitShape(), placedAt(e, enemy->getRotation()))) continue;
        const float d = e.y - getPositionY() - 40 * scale;
        if (d < reach) {
            reach = d;
            nearest = enemy;
        }
    }
    return nearest;
}

void LaserExtension::update(float dt) {
    stepGrowth(dt);
    const Fighter* craft = BattleRoster::current().fighter();
    if (!craft) return;

    if (boostTimer > 0) {
        boostTimer -= dt;
        boostLaserBeam();
        if (auto* flicker = static_cast<eng::Speed*>(getActionByTag(kAnimationTag))) flicker->setSpeed(2);
        if (boostTimer <= 0) {
            boostTimer = 0;
            setLaserBeam();
            if (auto* flicker = static_cast<eng::Speed*>(getActionByTag(kAnimationTag))) flicker->setSpeed(1);
        }
    }

    setPosition(craft->getPositionX(), craft->getPositionY() + 20);
    if (laserTail) laserTail->setPosition(getPositionX(), getPositionY() + 6);

    const eng::Size win = winSize();
    if (!firing) {
        hideBeam(win.width);
        return;
    }
    if (laserTail) laserTail->setVisible(true);
    fireGlow(muzzleGlow_, 1.5f, eng::Vec2(getPositionX(), getPositionY() + 20));

    ClipSpriteBatchNode* batch = laserBatch();
    if (!batch) return;
    const float sx = getScaleX();
    const eng::Rect b = boundingBox();
    const float c = batch->clipRect.size.height;
    // The last hit cut the clip 40 * sx under its enemy, so that much is added back before
    // searching. With the foot at 120, sx 0.5 and an enemy at 620, the clip was cut at 600 and the
    // enemy's distance is 480. Without the extra 20 the limit would be 480 as well, the strict
    // comparison would fail and the beam would lose an enemy that hadn't moved.
    float reach = c - b.origin.y + 40 * sx;
    if (!(reach < win.height)) reach = win.height;
    if (reach == 0) reach = win.height;

    // Holding a reference keeps the enemy alive through takeDamage and its removal, whatever those
    // let go of.
    eng::RefPtr<EnemyAircraft> target(nearestEnemyInBeam(reach, sx, b.origin.y, b.size.width, b.size.height));
    beamRect = eng::Rect(0, 0, win.width, b.origin.y + reach);

    if (target) {
        const eng::Vec2 e = target->getWorldPosition();
        fireGlow(hitGlow_, std::min(3.5f * sx, 2.0f), eng::Vec2(getPositionX(), e.y - 30 * sx));
        // A rate times the frame time: 2400 a second takes 40 points in a frame of 1/60 s.
        target->takeDamage(dt * damagePerSecond);
        if (target->hitPoints() <= 0) target->removeEnemyAircraftAnimated(true);
        batch->stopAllActions();
        // Left running, the growth would raise the clip past the enemy again at the top of the
        // next frame.
        stopGrowth();
        batch->clipRect = beamRect;
        if (laserHeader) laserHeader->setPosition(getPositionX(), b.origin.y + reach - 4);
        return;
    }

    // The running growth already moves the clip; starting it again each frame would keep resetting
    // its progress.
    if (growing_) return;
    const float full = win.height + 4;
    if (c < full) {
        // The time follows the gap left to cover: 1000 points at content scale 1 take 0.7 s.
        startGrowth((full - c) / eng::SceneManager::instance().getContentScaleFactor() * 0.0007f, full);
    } else {
        // Fully grown: hold the clip and keep the tip over the craft, as the growth would,
        // without starting a fresh action every frame.
        batch->clipRect = eng::Rect(0, 0, win.width, full);
        if (laserHeader) laserHeader->setPosition(craft->getPositionX(), full - 2);
    }
}
