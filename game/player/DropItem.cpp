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
#include "player/Fighter.h"
#include "player/PI_ASSIST.h"
#include "player/PI_BOMB.h"
#include "player/PI_GUN_FLUSH.h"
#include "player/PI_GUN_STRAIGHT.h"
#include "player/PI_LIFE.h"
#include "player/PI_SCORE_01.h"
#include "player/PI_SCORE_02.h"
#include "player/PI_SCORE_03.h"

DropItem* DropItem::create(const char* name, const eng::Vec2& p) {
    if (!name) return nullptr;
    BattleLog::instance().note("drop", "kind=%s x=%.0f y=%.0f", name, p.x, p.y);
    if (std::strcmp(name, "PI_GUN_FLUSH") == 0) return PI_GUN_FLUSH::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_GUN_STRAIGHT") == 0) return PI_GUN_STRAIGHT::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_ASSIST") == 0) return PI_ASSIST::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_SCORE_01") == 0) return PI_SCORE_01::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_SCORE_02") == 0) return PI_SCORE_02::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_SCORE_03") == 0) return PI_SCORE_03::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_BOMB") == 0) return PI_BOMB::dropItemAtPosition(p);
    if (std::strcmp(name, "PI_LIFE") == 0) return PI_LIFE::dropItemAtPosition(p);
    return nullptr;
}

DropItem::DropItem() = default;

DropItem::~DropItem() { DropItem::removeBody(); }

eng::Vec2 DropItem::clampIntoScreen(const eng::Vec2& p) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    return eng::Vec2(std::fmax(20.0f, std::fmin(p.x, win.width - 20)),
                     std::fmax(20.0f, std::fmin(p.y, win.height - 20)));
}

bool DropItem::enterBattle() {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer) return false;
    layer->addChild(this);
    return true;
}

float DropItem::randomSign() { return (lrand48() % 2) ? -1.0f : 1.0f; }

b2World* DropItem::liveWorld() const {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || layer->world() != bodyWorld_) return nullptr;
    return layer->world();
}

void DropItem::addNewBodyWithForce(const eng::Vec2& force) {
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
            body->GetUserData().pointer = 0;
            world->DestroyBody(body);
        }
    }
    body = nullptr;
    bodyWorld_ = nullptr;
}

void DropItem::stopAndPush(const eng::Vec2& force) {
    if (!body || !liveWorld()) return;
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
    body->ApplyForce(b2Vec2(force.x, force.y), body->GetWorldCenter(), true);
}

void DropItem::bodyEdgeCollision(float) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getPosition();
    const eng::Vec2& f = bounceForce;
    if (p.x < 40) stopAndPush(eng::Vec2(f.x, randomSign() * f.y));
    else if (p.x > win.width - 40) stopAndPush(eng::Vec2(-f.x, randomSign() * f.y));
    else if (p.y < 40) stopAndPush(eng::Vec2(randomSign() * f.x, f.y));
    else if (p.y > win.height - 40) stopAndPush(eng::Vec2(randomSign() * f.x, -f.y));
}

void DropItem::update(float dt) {
    const Fighter* craft = BattleRoster::current().fighter();
    if (!craft) return;
    if (craft->boundingBox().containsPoint(getPosition())) {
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
    removeBody();
    removeFromParent(true);
}

void DropItem::removeBodyItem(float) { removeDropItemAnimated(false); }
