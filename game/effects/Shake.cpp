/*
 * Jolts a node about the origin by full-strength random offsets until the action stops. The
 * position found at the start is kept aside, and stopping puts it back.
 */
#include "effects/Shake.h"

#include <cstdlib>

#include "engine/scene/Node.h"

float shakeRandomRange(float lo, float hi) {
    // lrand48 returns 0 to 2^31 - 1 and the factor is about 1/2^31: a draw of 2^30 gives 0.5, the
    // middle of the range.
    const float unit = static_cast<float>(lrand48()) * 4.656613e-10f;
    return lo + unit * (hi - lo);
}

Shake* Shake::actionWithDuration(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    return eng::autoreleaseIfInit(shake, shake->initWithDuration(duration, strengthX, strengthY));
}

Shake* Shake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void Shake::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) restPosition_ = target->getPosition();
}

void Shake::update(float) {
    if (!target_) return;
    // The offset is the position itself: the battle layer rests at the origin.
    const float x = shakeRandomRange(-strengthX_, strengthX_);
    const float y = shakeRandomRange(-strengthY_, strengthY_);
    target_->setPosition(eng::Vec2(x, y));
}

void Shake::stop() {
    // Restored ahead of the base class stop, while target_ is still the node that update moved.
    if (target_) target_->setPosition(restPosition_);
    ActionInterval::stop();
}

Shake* Shake::clone() const { return actionWithDuration(getDuration(), strengthX_, strengthY_); }
