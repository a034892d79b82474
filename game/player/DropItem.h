#pragma once
// Pickups left by destroyed enemies and by a destroyed craft: a sprite on a small sensor body,
// kicked off sideways, pushed back from the screen edges, collected when it enters the
// craft's bounding box and gone after a fixed time.
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/scene/Sprite.h"
#include "player/DropKinds.h"

// Pickups drop with nearly every kill (medals) and often between: their memory is reused like
// the enemies'.
class DropItem : public eng::Sprite, public eng::RecycledStorage {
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
    // The kind's sound, then its gift.
    virtual void itemPickup();

    eng::Vec2 bounceForce;
    b2Body* body = nullptr;
    const DropKind* kind = nullptr;  // set by initKind

    // Allocates a `Self`, starts it as `dropKind` at `position`; auto-released, or null when
    // its picture is missing or no battle runs.
    template <typename Self>
    static Self* dropAs(const DropKind& dropKind, const eng::Vec2& position) {
        auto* item = new Self();
        return eng::autoreleaseIfInit(item, item->initKind(dropKind, position));
    }

    // Picture, place, size and tint of the kind, onto the battle layer, then initDropItem.
    bool initKind(const DropKind& dropKind, const eng::Vec2& position);

protected:
    // Kick, the family's own timer, expiry and the per-frame update, in that order.
    virtual void initDropItem();
    // The family's timer (icon change, warning blink, wandering), set between kick and expiry.
    virtual void scheduleKindTimer() {}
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

// A named pickup of family `Family` (PI_GUN_FLUSH, PI_BOMB, PI_SCORE_01) over row `Kind`: a class
// of its own so the battle log can name it.
template <typename Self, typename Family, const DropKind& Kind>
class DropOf : public Family {
public:
    static Self* dropItemAtPosition(const eng::Vec2& position) { return DropItem::dropAs<Self>(Kind, position); }
};
