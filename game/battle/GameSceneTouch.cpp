// Steering the craft: the finger sets a target and a mouse joint drags the craft's body to it,
// so the craft follows smoothly and the screen border still holds it.
#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "engine/core/Touch.h"
#include "player/Fighter.h"

namespace {
b2Vec2 toMetres(const eng::Vec2& p) { return b2Vec2(p.x * kMetresPerPoint, p.y * kMetresPerPoint); }
}  // namespace

void GameScene::touchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    const eng::Vec2 t = convertTouchToNodeSpace(touches.front());
    DataModel* model = DataModel::sharedDataModel();
    if (Fighter* craft = BattleRoster::current().fighter()) {
        // Relative control keeps the craft's offset from the finger, so it never jumps.
        touchOffset = model->relativeControl ? craft->getPosition() - t : eng::Vec2(0, 30);
        craft->resumeFire();
    }
    addMouseJointAtPosition(t);
}

void GameScene::touchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    moveMouseJointToPosition(convertTouchToNodeSpace(touches.front()));
}

void GameScene::addMouseJointAtPosition(const eng::Vec2& p) {
    if (mouseJoint) {
        moveMouseJointToPosition(p);
        return;
    }
    const Fighter* craft = BattleRoster::current().fighter();
    if (!craft || !world || !groundBody || !fighterBody) return;
    b2MouseJointDef def;
    def.bodyA = groundBody;
    def.bodyB = fighterBody;
    // The joint hangs on the border body; a joint that disabled collision between its two
    // bodies would let the craft be dragged straight through the screen edge.
    def.collideConnected = true;
    def.target = fighterBody->GetPosition();
    def.maxForce = fighterBody->GetMass() * 100000;
    b2LinearStiffness(def.stiffness, def.damping, craft->jointFrequency, 1.0f, def.bodyA, def.bodyB);
    mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    if (!fighterBody->IsAwake()) fighterBody->SetAwake(true);
    mouseJoint->SetTarget(toMetres(p + touchOffset));
}

void GameScene::moveMouseJointToPosition(const eng::Vec2& p) {
    if (mouseJoint) mouseJoint->SetTarget(toMetres(p + touchOffset));
}

void GameScene::removeMouseJoint() {
    if (mouseJoint && world) world->DestroyJoint(mouseJoint);
    mouseJoint = nullptr;
}
