#pragma once
// Actions that happen at once: call-backs, show/hide, placing, removing the target.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    // Performs the action once (update(1)).
    void step(float dt) override;
    bool isDone() const override { return true; }
    ActionInstant* clone() const override = 0;
};

// Calls a function, either without arguments or with the node the action runs on.
// The call may remove the node or stop its actions; the node stays alive until the call returns.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFunc* clone() const override;

protected:
    std::function<void()> fn_;
    std::function<void(Node*)> fnWithNode_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

protected:
    Vec2 position_;
};

// Removes the target from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;

protected:
    bool cleanup_ = true;
};

}  // namespace eng
