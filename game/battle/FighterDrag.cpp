#include "battle/FighterDrag.h"

#include "battle/GameScene.h"
#include "player/Fighter.h"

namespace {

// Where direct control holds the craft: above the finger, where the finger does not hide it.
const eng::Vec2 kDirectOffset(0, 30);
// Enough force for the heavy craft body to follow a quick flick at once.
constexpr float kForcePerKilogram = 100000;

b2Vec2 toMetres(const eng::Vec2& p) { return b2Vec2(p.x * kMetresPerPoint, p.y * kMetresPerPoint); }

}  // namespace

void FighterDrag::takeOffset(const eng::Vec2& finger, const eng::Vec2& craftAt, bool relative) {
    offset_ = relative ? craftAt - finger : kDirectOffset;
}

void FighterDrag::grab(b2World* world, b2Body* border, b2Body* craftBody, const Fighter* craft,
                       const eng::Vec2& finger) {
    if (joint_) {
        follow(finger);
        return;
    }
    if (!craft || !world || !border || !craftBody) return;
    b2MouseJointDef def;
    def.bodyA = border;
    def.bodyB = craftBody;
    // The joint hangs on the border body; a joint that disabled collision between its two
    // bodies would let the craft be dragged straight through the screen edge.
    def.collideConnected = true;
    def.target = craftBody->GetPosition();
    def.maxForce = craftBody->GetMass() * kForcePerKilogram;
    b2LinearStiffness(def.stiffness, def.damping, craft->jointFrequency, 1.0f, def.bodyA, def.bodyB);
    joint_ = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
    if (!craftBody->IsAwake()) craftBody->SetAwake(true);
    joint_->SetTarget(toMetres(finger + offset_));
}

void FighterDrag::follow(const eng::Vec2& finger) {
    if (joint_) joint_->SetTarget(toMetres(finger + offset_));
}

void FighterDrag::release(b2World* world) {
    if (joint_ && world) world->DestroyJoint(joint_);
    joint_ = nullptr;
}
