/*
 * Turns frame times into progress from 0 to 1 and applies it to a node's position, rotation,
 * scale, visibility or opacity, or simply lets it pass as a delay. startWithTarget records the
 * values to start from, step adds up time and calls update(t), and update works from the recorded
 * start, not from the previous frame. Rounding therefore does not build up, but changes made
 * elsewhere to the same property are overwritten on the next step. A clone takes only the
 * configured values, not the progress or the recorded start.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

// Negative durations and NaN fail the > 0 test and become 0, which step handles without dividing.
bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration > 0 ? duration : 0;
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

// With duration 2 and elapsed 1.5, a dt of 0.25 gives t 0.875; a dt of 1 gives 1.25, clamped to 1,
// so a late frame still ends on exactly 1. elapsed_ itself is not clamped, because getOvershoot
// needs the real time.
void ActionInterval::step(float dt) {
    elapsed_ += dt;
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

// With duration 0 this is true even before the first step, so a caller has to step first and ask
// afterwards, or the end state is never applied.
bool ActionInterval::isDone() const { return elapsed_ >= duration_; }

double ActionInterval::getOvershoot() const { return std::max(0.0, elapsed_ - static_cast<double>(duration_)); }

// --- MoveTo / MoveBy ---

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = new MoveTo();
    return autoreleaseIfInit(a, a->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Exactly on the end point when done, whatever the rounding on the way.
    target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = new MoveBy();
    return autoreleaseIfInit(a, a->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike MoveTo, the end depends on this start: run twice, a delta of (10, 0) moves the node
    // by 20 in all.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* a = new RotateTo();
    return autoreleaseIfInit(a, a->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    destination_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Shortest signed turn from the current heading to the destination heading.
    double diff = std::fmod(static_cast<double>(destination_) - start_, 360.0);
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough.
    // From 350 to 10 the difference is -340 and becomes 20; from 10 to 350 it is 340 and becomes
    // -20. Exactly 180 or -180 stays as it is.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = static_cast<float>(diff);
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, destination_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* a = new RotateBy();
    return autoreleaseIfInit(a, a->initWithDuration(duration, degrees));
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    angle_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }

// --- ScaleTo ---

ScaleTo* ScaleTo::create(float duration, float scale) {
    ScaleTo* a = new ScaleTo();
    return autoreleaseIfInit(a, a->initWithDuration(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* a = new ScaleTo();
    return autoreleaseIfInit(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

// --- Blink ---

Blink* Blink::create(float duration, unsigned times) {
    Blink* a = new Blink();
    return autoreleaseIfInit(a, a->initWithDuration(duration, times));
}

bool Blink::initWithDuration(float duration, unsigned times) {
    ActionInterval::initWithDuration(duration);
    // At least one slice, since update divides by times_.
    times_ = times > 0 ? times : 1;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Each of the `times` slices is hidden in its first half and shown in its second.
    double slice = 1.0 / times_;
    double m = std::fmod(static_cast<double>(t), slice);
    // With times_ 2 a slice is 0.5: t 0.2 is hidden, 0.4 shown, 0.6 hidden, 0.8 shown. The t >= 1
    // test is needed because the remainder at the end can be 0, which would count as hidden.
    target_->setVisible(t >= 1 || m > slice / 2);
}

// Also covers an action removed during a hidden half. The visibility is put back before the base
// stop runs, while target_ is still unchanged.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
    DelayTime* a = new DelayTime();
    return autoreleaseIfInit(a, a->initWithDuration(duration));
}

void DelayTime::update(float t) { (void)t; }

DelayTime* DelayTime::clone() const { return create(duration_); }

// --- Fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = new FadeTo();
    return autoreleaseIfInit(a, a->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // 255 to 0 at t 0.5 gives 127.5, which rounds to 128. The clamp keeps the cast to a byte in
    // range even if update gets a t outside 0 to 1.
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    return autoreleaseIfInit(a, a->initWithDuration(duration, uint8_t{255}));
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base call, which stores the node's current opacity in from_. A half-visible
    // node therefore starts the fade from 0.
    from_ = 0;
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    return autoreleaseIfInit(a, a->initWithDuration(duration, uint8_t{0}));
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the recorded opacity, so the fade begins at 255 even on a node that is already dim.
    from_ = 255;
}

FadeOut* FadeOut::clone() const { return create(duration_); }

}  // namespace eng
