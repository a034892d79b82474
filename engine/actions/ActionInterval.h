#pragma once
// Actions that run over a duration: motion, rotation, scale, blink, fades, delays and the
// composites (sequence, repeat, repeat-forever, speed).
// Subclass ActionInterval for custom curves: override startWithTarget (call the base first),
// update(t) and clone.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval() = default;
    // A duration of 0 or less completes on the first step.
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and applies update(elapsed / duration), clamped to 1.
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;

    float getElapsed() const { return static_cast<float>(elapsed_); }
    // Seconds the last step ran past the end (what a repeat carries into its next round).
    double getOvershoot() const;

protected:
    double elapsed_ = 0;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    Vec2 end_, start_, delta_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    Vec2 delta_, start_;
};

// Turns to an angle in degrees (clockwise) the short way: never more than 180 degrees.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    float destination_ = 0, start_ = 0, diff_ = 0;
};

// Turns by a number of degrees (clockwise), the full amount.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

protected:
    float angle_ = 0, start_ = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Toggles visibility `times` times over the duration; restores the original visibility on stop.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool initWithDuration(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;

protected:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

// Waits; does nothing to the target.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
    DelayTime* clone() const override;
};

// Opacity from its value at start to a given value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

// Opacity 0 to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    FadeIn* clone() const override;
};

// Opacity 255 to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    FadeOut* clone() const override;
};

// Runs actions one after another; its duration is their sum. Null entries are skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        // On the stack: a sequence of a few steps allocates only its own step lists.
        FiniteTimeAction* const steps[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createFrom(steps, sizeof...(Actions) + 1);
    }
    static Sequence* createFrom(FiniteTimeAction* const* actions, size_t count);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    // The same from a plain array: re-initialising a stopped sequence this way allocates nothing
    // once it has held as many actions.
    bool initWithActions(FiniteTimeAction* const* actions, size_t count);
    void startWithTarget(Node* target) override;
    void stop() override;
    // Steps in double precision so call-backs between actions land on the exact frame.
    void step(float dt) override;
    void update(float t) override;
    Sequence* clone() const override;
    size_t getActionCount() const { return actions_.size(); }

protected:
    void advanceTo(double now, bool complete);

    // Recycled with the sequence, so an enemy's path of as many steps as the last allocates nothing.
    std::vector<RefPtr<FiniteTimeAction>, RecycledAllocator<RefPtr<FiniteTimeAction>>> actions_;
    std::vector<double, RecycledAllocator<double>> ends_;  // end time of each action from the start of the sequence
    size_t current_ = 0;                                   // first action not finished yet
    bool currentStarted_ = false;
};

// A MoveTo and then a call-back, as one action: step for step the positions and the frame of
// the call that Sequence(MoveTo, CallFunc) gives, without the composite's inner calls (a shot's
// flight, hundreds of them a frame). The move starts from where the target is on its first step.
class MoveToThenCall : public ActionInterval {
public:
    static MoveToThenCall* create(float duration, const Vec2& position, std::function<void()> fn);
    // A stopped one set up again allocates nothing; the call-back is kept.
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    MoveToThenCall* clone() const override;

private:
    void advanceTo(double now, bool complete);

    std::function<void()> fn_;
    Vec2 end_, start_, delta_;
    float moveDuration_ = 0;
    uint8_t stage_ = 0;  // 0 the move not begun, 1 moving, 2 called
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    Repeat* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    // `rounds` = completed rounds plus the fraction of the current one.
    void advanceTo(double rounds);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

// Runs an interval action again and again until stopped; time past each round's end carries over.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
};

// Runs an interval action with its time scaled by a speed that may change while it runs.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace eng
