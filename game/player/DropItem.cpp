/*
 * Runs the life of a pickup: it drifts as a physics body, is pushed back near the screen's edges,
 * and is collected when its position lies inside the craft's box. initKind() sets its looks and
 * adds it to the battle layer, then initDropItem() gives it a push and starts its timers; after
 * that update() either collects or bounces it. Collection, the end of its lifetime and the
 * destructor all go through removeBody().
 */
#include "player/DropItem.h"
#include "battle/BattleRoster.h"
#include "events/BattleLog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/DataModel.h"
#include "battle/ActorBody.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "player/Fighter.h"
#include "player/PI_ASSIST.h"
#include "player/PI_BOMB.h"
#include "player/PI_GUN_FLUSH.h"
#include "player/PI_GUN_STRAIGHT.h"
#include "player/PI_LIFE.h"
#include "player/PI_SCORE_01.h"
#include "player/PI_SCORE_02.h"
#include "player/PI_SCORE_03.h"

namespace {

// Gives the drop functions of the different classes one signature returning the base type, so that
// a single table can hold them.
template <typename T>
DropItem* dropNamed(const eng::Vec2& p) {
    return T::dropItemAtPosition(p);
}

struct NamedDrop {
    const char* name;  // as missions and the craft's wreck name it
    DropItem* (*drop)(const eng::Vec2&);
};

const NamedDrop kNamedDrops[] = {
    {"PI_GUN_FLUSH", dropNamed<PI_GUN_FLUSH>}, {"PI_GUN_STRAIGHT", dropNamed<PI_GUN_STRAIGHT>},
    {"PI_ASSIST", dropNamed<PI_ASSIST>},       {"PI_SCORE_01", dropNamed<PI_SCORE_01>},
    {"PI_SCORE_02", dropNamed<PI_SCORE_02>},   {"PI_SCORE_03", dropNamed<PI_SCORE_03>},
    {"PI_BOMB", dropNamed<PI_BOMB>},           {"PI_LIFE", dropNamed<PI_LIFE>},
};

}  // namespace

DropItem* DropItem::create(const char* name, const eng::Vec2& p) {
    if (!name) return nullptr;
    // Noted before the lookup, so a name that matches no entry is logged too, although the result
    // is then null.
    BattleLog::instance().note("drop", "kind=%s x=%.0f y=%.0f", name, p.x, p.y);
    for (const NamedDrop& named : kNamedDrops)
        if (std::strcmp(name, named.name) == 0) return named.drop(p);
    return nullptr;
}

DropItem::DropItem() = default;

// Covers an item that goes away without removeDropItemAnimated(); if that ran before, the body is
// already null and nothing happens.
DropItem::~DropItem() { DropItem::removeBody(); }

eng::Vec2 DropItem::clampIntoScreen(const eng::Vec2& p) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    // On a screen 800 wide, x is kept between 20 and 780.
    return eng::Vec2(std::fmax(20.0f, std::fmin(p.x, win.width - 20)),
                     std::fmax(20.0f, std::fmin(p.y, win.height - 20)));
}

bool DropItem::enterBattle() {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer) return false;
    layer->addChild(this);
    return true;
}

bool DropItem::initKind(const DropKind& dropKind, const eng::Vec2& p) {
    if (!initWithFile(dropKind.image)) return false;
    // Only the address is kept, so the DropKind must outlive the item.
    kind = &dropKind;
    setPosition(clampIntoScreen(p));
    setScale(dropKind.scale);
    setColor(dropKind.tint);
    if (!enterBattle()) return false;
    initDropItem();
    return true;
}

void DropItem::initDropItem() {
    // Starts downwards, to the left or right at random: a kick of 10 gives (10, -10) or (-10,
    // -10), which addNewBodyWithForce() doubles.
    addNewBodyWithForce(eng::Vec2(kind->kick * randomSign(), -kind->kick));
    scheduleKindTimer();
    scheduleOnce([this](float dt) { removeBodyItem(dt); }, kRemoveKey, kind->lifetime);
    scheduleUpdate();
}

void DropItem::itemPickup() {
    if (!kind) return;
    eng::AudioPlayer::instance().playEffect(kind->sound);
    DataModel* model = DataModel::sharedDataModel();
    switch (kind->gift) {
    case Gift::Bomb: model->setFighterBomb(model->getFighterBomb() + kind->amount); break;
    case Gift::Life: model->setFighterLife(model->getFighterLife() + kind->amount); break;
    case Gift::Repair:
        // Repair needs a craft in the battle and stops at full health; any surplus is lost.
        if (Fighter* craft = BattleRoster::current().fighter())
            craft->setHp(std::fmin(craft->hp + static_cast<float>(kind->amount), Fighter::kFullHp));
        break;
    case Gift::Score: model->addToTotalScore(kind->amount); break;
    case Gift::Weapon: break;  // the weapon family reads the icon it shows
    }
}

float DropItem::randomSign() { return (lrand48() % 2) ? -1.0f : 1.0f; }

// Returns the world only while the current battle still uses the one the body was made in. Once
// that world is gone its bodies are gone with it, and the body pointer must not be followed.
b2World* DropItem::liveWorld() const {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || layer->world() != bodyWorld_) return nullptr;
    return layer->world();
}

void DropItem::addNewBodyWithForce(const eng::Vec2& force) {
    // Stored without signs, since bodyEdgeCollision() picks the direction for each edge.
    bounceForce = eng::Vec2(std::fabs(2 * force.x), std::fabs(2 * force.y));
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || body) return;
    b2Body* made = createSensorCircleBody(*layer->world(), this, getPosition(), {0.3125f, 5, 0.2f, false});
    made->ApplyForce(b2Vec2(2 * force.x, 2 * force.y), made->GetWorldCenter(), true);
    body = made;
    bodyWorld_ = layer->world();
}

void DropItem::removeBody() {
    if (b2World* world = liveWorld()) {
        if (body) {
            // DestroyBody() can report ended contacts to a listener; with the pointer cleared
            // first, these no longer lead to this item.
            body->GetUserData().pointer = 0;
            world->DestroyBody(body);
        }
    }
    // Cleared even when the world is gone, so a later call finds nothing to destroy.
    body = nullptr;
    bodyWorld_ = nullptr;
}

void DropItem::stopAndPush(const eng::Vec2& force) {
    if (!body || !liveWorld()) return;
    // The old motion is stopped first, so the push alone decides the new direction.
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
    body->ApplyForce(b2Vec2(force.x, force.y), body->GetWorldCenter(), true);
}

void DropItem::bodyEdgeCollision(float) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getPosition();
    const eng::Vec2& f = bounceForce;
    // The push points inwards across the near edge and takes a random sign along it: with a bounce
    // force of (20, 20), the left edge gives (20, 20) or (20, -20). In a corner the side edges
    // win, as they are tested first.
    if (p.x < 40) stopAndPush(eng::Vec2(f.x, randomSign() * f.y));
    else if (p.x > win.width - 40) stopAndPush(eng::Vec2(-f.x, randomSign() * f.y));
    else if (p.y < 40) stopAndPush(eng::Vec2(randomSign() * f.x, f.y));
    else if (p.y > win.height - 40) stopAndPush(eng::Vec2(randomSign() * f.x, -f.y));
}

void DropItem::update(float dt) {
    const Fighter* craft = BattleRoster::current().fighter();
    // Without a craft there is neither pickup nor bounce, but the lifetime timer set in
    // initDropItem() does not depend on this.
    if (!craft) return;
    if (craft->boundingBox().containsPoint(getPosition())) {
        // Removal may drop the last other reference, so this one keeps the item alive until the
        // function returns.
        eng::RefPtr<DropItem> keepAlive(this);
        BattleLog::instance().note("pickup", "kind=%s", BattleLog::kindOf(*this));
        itemPickup();
        removeDropItemAnimated(false);
        return;
    }
    bodyEdgeCollision(dt);
}

void DropItem::removeDropItemAnimated(bool) {
    eng::RefPtr<DropItem> keepAlive(this);
    // The body goes first, while the item is still in the battle layer.
    removeBody();
    removeFromParent(true);
}

void DropItem::removeBodyItem(float) { removeDropItemAnimated(false); }
