#pragma once
// Steering the craft: the finger sets a target and a mouse joint drags the craft's body to it,
// so the craft follows smoothly and the screen border still holds it. The craft is never
// placed by the finger.
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"

class Fighter;

class FighterDrag {
public:
    // A finger went down at `finger` (layer points) with the craft at `craftAt`: relative control
    // keeps the craft's offset from the finger, so it never jumps; direct control holds the
    // craft 30 points above the finger.
    void takeOffset(const eng::Vec2& finger, const eng::Vec2& craftAt, bool relative);
    // Aims the joint at finger + offset, first creating it from the border body to the craft's
    // body; no new joint without a craft or any of the bodies.
    void grab(b2World* world, b2Body* border, b2Body* craftBody, const Fighter* craft, const eng::Vec2& finger);
    // Aims the joint at finger + offset; nothing without a joint.
    void follow(const eng::Vec2& finger);
    // Destroys the joint in `world` (the craft stays where it is); nothing without one.
    void release(b2World* world);

    // The joint while the craft is held, else null; owned by the battle's world.
    b2MouseJoint* joint() const { return joint_; }
    // From the finger to the point the joint pulls the craft to.
    const eng::Vec2& offset() const { return offset_; }

private:
    b2MouseJoint* joint_ = nullptr;
    eng::Vec2 offset_;
};
