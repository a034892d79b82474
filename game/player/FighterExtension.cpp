/*
 * Holds what the add-ons share: a hit circle they own, fire flags and timers, and a body and joint
 * that belong to the battle's world. bodyWorld_ remembers which world that was, so teardown
 * touches physics while that world is current and otherwise just forgets the pointers.
 */
#include "player/FighterExtension.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"

FighterExtension::FighterExtension() = default;

FighterExtension::~FighterExtension() {
    delete hitShape;
    // removeBody deletes hitShape too, so without this null the circle would be freed twice.
    hitShape = nullptr;
    FighterExtension::removeBody();
}

void FighterExtension::defineShape() {
    delete hitShape;
    hitShape = new AddOnHitCircle();
    hitShape->m_radius = 16;
    hitShape->m_p.Set(0, 0);
}

void FighterExtension::addNewBody() {}

void FighterExtension::joinBattle() {
    if (GameScene* layer = BattleRoster::current().layer()) layer->addChild(this);
    scheduleUpdate();
    defineShape();
}

b2World* FighterExtension::liveWorld() const {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || layer->world() != bodyWorld_) return nullptr;
    return layer->world();
}

void FighterExtension::removeBody() {
    if (b2World* world = liveWorld()) {
        // The joint goes with the body anyway, but destroying it first keeps the order plain.
        if (mouseJoint) world->DestroyJoint(mouseJoint);
        // Joint before body: destroying a body frees its joints, which would leave mouseJoint
        // dangling.
        if (body) world->DestroyBody(body);
    }
    mouseJoint = nullptr;
    body = nullptr;
    bodyWorld_ = nullptr;
    delete hitShape;
    hitShape = nullptr;
}

void FighterExtension::stopFire() { firing = false; }

void FighterExtension::resumeFire() { firing = true; }

void FighterExtension::syncFiringTime(float t) { fireTimer += t; }
