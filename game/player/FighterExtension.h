#pragma once
// Base of the craft's weapon add-ons (wingmen, orbiters, drones, the laser beam). The craft
// creates them, starts and stops their fire with its own, hands them its boost time and drops
// them when its weapon family changes or it is destroyed.
#include <box2d/box2d.h>

#include "engine/base/RecycledBlocks.h"
#include "engine/scene/Sprite.h"

// An add-on's hit circle, from the recycled blocks like the add-on itself.
struct AddOnHitCircle final : b2CircleShape, eng::RecycledStorage {};

// Add-ons come and go with every weapon pickup: their memory is reused like the enemies'.
class FighterExtension : public eng::Sprite, public eng::RecycledStorage {
public:
    FighterExtension();
    ~FighterExtension() override;

    // The circle (radius 16 points, centred) that absorbs enemy bullets.
    virtual void defineShape();
    // Wingmen only: the body and the joint that pulls it into formation.
    virtual void addNewBody();
    // Joint, body and hit shape go; the physics side only while the battle's world lives.
    virtual void removeBody();
    virtual void stopFire();
    virtual void resumeFire();
    // Shifts the fire phase by t seconds (t may be negative) so add-ons do not fire in step.
    virtual void syncFiringTime(float t);

    b2MouseJoint* mouseJoint = nullptr;
    b2Body* body = nullptr;
    float fireInterval = 0;
    float fireTimer = 0;
    float boostTimer = 0;
    bool firing = false;
    int upgraded = 0;
    b2CircleShape* hitShape = nullptr;  // owned; null until defineShape

protected:
    // Onto the battle layer when one runs, updated every frame, with its hit shape.
    void joinBattle();
    // The battle's world while it is the one the body was made in, else null.
    b2World* liveWorld() const;
    b2World* bodyWorld_ = nullptr;
};
