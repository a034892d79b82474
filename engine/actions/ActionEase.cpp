/*
 * Bends the progress of a wrapped interval action. The wrapper keeps the time itself; its update
 * puts t through the subclass's ease curve and passes the result to the inner action's update, so
 * the inner step is not used here. Start and stop are forwarded, which keeps both bound to the
 * same target. A clone wraps a clone of the inner action, so the two share no progress.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    // The length is copied once: changing the inner action's duration later does not change the
    // wrapper's.
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curve is skipped at the end because pow, sin and cos may round to slightly off 1.
    if (target_) inner_->update(t >= 1 ? 1.0f : ease(t));  // land exactly on the end
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

namespace {
template <typename T>
T* makeRate(ActionInterval* action, float rate) {
    T* a = new T();
    return autoreleaseIfInit(a, a->initWithAction(action, rate));
}
template <typename T>
T* makePlain(ActionInterval* action) {
    T* a = new T();
    return autoreleaseIfInit(a, a->initWithAction(action));
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeRate<EaseIn>(action, rate); }
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return makeRate<EaseOut>(action, rate); }
// At rate 2, t = 0.25 already gives 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return makeRate<EaseInOut>(action, rate); }
float EaseInOut::ease(float t) const {
    // Doubling t makes each half span 1. At rate 2, t = 0.25 gives 0.5 * 0.25 = 0.125, and t =
    // 0.75 gives 1 - 0.125 = 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return makePlain<EaseSineIn>(action); }
float EaseSineIn::ease(float t) const { return 1.0f - std::cos(t * kPi / 2); }
EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return makePlain<EaseSineOut>(action); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return makePlain<EaseSineInOut>(action); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }
EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }

}  // namespace eng
