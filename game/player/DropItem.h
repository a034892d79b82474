#pragma once
// Pickups left by destroyed enemies and by a destroyed craft: a sprite on a small sensor body,
// kicked off sideways, pushed back from the screen edges, collected when it enters the
// craft's bounding box and gone after a fixed time.
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class DropItem : public eng::Sprite {
public:
    static constexpr const char* kRemoveKey = "removeBodyItem";

    // Makes the pickup named `name` ("PI_GUN_FLUSH", "PI_SCORE_01", "PI_BOMB", ...) at
    // `position` on the battle layer; an unknown name makes nothing. The caller keeps nothing.
    static DropItem* create(const char* name, const eng::Vec2& position);
    DropItem();
    ~DropItem() override;

    // Pickup or edge push, every frame while a craft exists.
    void update(float dt) override;

    // The body, kicked once by twice `force`; later pushes use the same magnitudes.
    virtual void addNewBodyWithForce(const eng::Vec2& force);
    virtual void removeBody();
    // Pushes the item away from an edge it is within 40 points of (left, right, bottom, top).
    virtual void bodyEdgeCollision(float dt);
    // Body and node go at once; the flag is not used.
    virtual void removeDropItemAnimated(bool animated);
    // Expiry.
    virtual void removeBodyItem(float dt);
    virtual void itemPickup() {}

    eng::Vec2 bounceForce;
    b2Body* body = nullptr;

protected:
    // The requested point clamped 20 points inside the screen.
    static eng::Vec2 clampIntoScreen(const eng::Vec2& p);
    // Onto the battle layer; false when no battle runs.
    bool enterBattle();
    // Body velocity to rest, then one push.
    void stopAndPush(const eng::Vec2& force);
    // +1 or -1 from lrand48 (-1 for an odd draw).
    static float randomSign();

private:
    b2World* liveWorld() const;
    b2World* bodyWorld_ = nullptr;
};
