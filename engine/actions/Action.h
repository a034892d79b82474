#pragma once
// Actions change a node over time. The ActionManager steps them once per frame; an action is
// started on one target, stepped until done, then stopped and released.
#include "engine/base/RecycledBlocks.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;

// Actions come and go with every enemy and pickup: their memory is recycled by size.
class Action : public Ref, public RecycledStorage {
public:
    Action() = default;
    ~Action() override = default;

    // A fresh, unstarted copy with the same parameters (auto-released).
    virtual Action* clone() const = 0;
    // Binds the action to `target` and resets its progress; the manager calls this on runAction.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; after stop() it no longer touches the target.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was started on (inner actions of a composite share it).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not retained: the manager keeps the target alive
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

}  // namespace eng
