// Sequence, Repeat, RepeatForever and Speed. A call-back inside may stop the composite that
// runs it (stopAllActions from a CallFunc): after every inner call the composite checks that it
// still has a target before going on.
#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Slack when deciding that an inner action has reached its end: progress arrives as a float.
double finishSlack(double duration) { return std::max(1e-5, duration * 1e-6); }
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
}

Sequence* Sequence::createFrom(FiniteTimeAction* const* actions, size_t count) {
    auto* s = new Sequence();
    return autoreleaseIfInit(s, s->initWithActions(actions, count));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

// Records each action beside the time it ends, as running totals: lengths 1, 0.5 and 2 give ends_
// of 1, 1.5 and 3.5. Null entries are skipped in both vectors, so their indexes keep matching,
// which advanceTo relies on. The totals stay in double and are narrowed only for the duration.
bool Sequence::initWithActions(FiniteTimeAction* const* actions, size_t count) {
    actions_.clear();
    ends_.clear();
    // One allocation each for a new sequence, none for one that is set up again.
    actions_.reserve(count);
    ends_.reserve(count);
    double end = 0;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) continue;
        actions_.emplace_back(a);
        end += a->getDuration();
        ends_.push_back(end);
    }
    ActionInterval::initWithDuration(static_cast<float>(end));
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current action can be running here: advanceTo stops each earlier one as it ends,
    // and later ones have not been started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Works from elapsed seconds rather than a fraction, and hands on no more than duration_ once the
// end is reached.
void Sequence::step(float dt) {
    elapsed_ += dt;
    bool complete = elapsed_ >= duration_;
    advanceTo(complete ? duration_ : elapsed_, complete);
}

void Sequence::update(float t) { advanceTo(static_cast<double>(t) * duration_, t >= 1); }

// Finishes in order the actions whose end has been passed, then gives the one in progress its
// share. With ends at 1, 1.5 and 3.5 and now at 1.6, the first two get update(1) and stop, and the
// third starts and gets 0.1 / 2 = 0.05. When complete is set the times are not compared, so
// rounding cannot leave the last action unfinished.
void Sequence::advanceTo(double now, bool complete) {
    const double slack = finishSlack(duration_);
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            // Started only when its turn comes, so it sees the target as the earlier actions left
            // it.
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double begin = current_ == 0 ? 0 : ends_[current_ - 1];
        double end = ends_[current_];
        if (!complete && now + slack < end) {
            double length = end - begin;
            a->update(length > 0 ? static_cast<float>(std::max(0.0, now - begin) / length) : 1.0f);
            return;
        }
        a->update(1);
        // In that case stop() has already stopped this action, since currentStarted_ was still
        // set; going on would stop it twice.
        if (!target_) return;  // stopped from inside
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

// --- MoveToThenCall ---

MoveToThenCall* MoveToThenCall::create(float duration, const Vec2& position, std::function<void()> fn) {
    auto* a = new MoveToThenCall();
    a->fn_ = std::move(fn);
    return autoreleaseIfInit(a, a->initWithDuration(duration, position));
}

bool MoveToThenCall::initWithDuration(float duration, const Vec2& position) {
    // The move's duration as its own init clamps it; the sum with the call's 0 is the same float.
    ActionInterval::initWithDuration(duration);
    moveDuration_ = duration_;
    end_ = position;
    return true;
}

void MoveToThenCall::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    stage_ = 0;
}

void MoveToThenCall::stop() {
    stage_ = 0;
    ActionInterval::stop();
}

void MoveToThenCall::step(float dt) {
    elapsed_ += dt;
    bool complete = elapsed_ >= duration_;
    advanceTo(complete ? duration_ : elapsed_, complete);
}

void MoveToThenCall::update(float t) { advanceTo(static_cast<double>(t) * duration_, t >= 1); }

// Stage 0 has not moved yet, 1 is moving, 2 has arrived. The start is read on the first advance,
// not in startWithTarget, so a position set in between counts. From (0, 0) to (100, 0) in 2
// seconds, now = 0.5 gives t = 0.25 and x = 25.
void MoveToThenCall::advanceTo(double now, bool complete) {
    if (!target_ || stage_ == 2) return;
    if (stage_ == 0) {
        start_ = target_->getPosition();
        delta_ = end_ - start_;
        stage_ = 1;
    }
    const double end = moveDuration_;
    if (!complete && now + finishSlack(duration_) < end) {
        const float t = static_cast<float>(std::max(0.0, now) / end);
        target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
        return;
    }
    target_->setPosition(end_);
    // Set before the call, so that an advance made from inside fn_ returns at the top instead of
    // calling again.
    stage_ = 2;
    // Kept alive through the call: it may remove the node or stop this action.
    RefPtr<Ref> self(this);
    RefPtr<Node> target(target_);
    if (fn_) fn_();
}

MoveToThenCall* MoveToThenCall::clone() const { return create(moveDuration_, end_, fn_); }

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    return autoreleaseIfInit(r, r->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    // Zero is taken as one round, so the duration is then that of the inner action, not 0.
    times_ = times > 0 ? times : 1;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times_));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round advanceTo has already stopped the inner action and not started it
    // again.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    elapsed_ += dt;
    double round = inner_->getDuration();
    // Rounds without length cannot be counted by dividing, so all of them run in this one step.
    if (elapsed_ >= duration_ || round <= 0) advanceTo(times_);
    else advanceTo(elapsed_ / round);
}

void Repeat::update(float t) { advanceTo(t >= 1 ? times_ : static_cast<double>(t) * times_); }

// The argument is a count with a fraction: 2.5 of 4 ends two rounds, then updates the third to
// 0.5. The 1e-6 slack lets a count just short of a whole number, such as 1.9999999, still end that
// round. The inner action is started again only while rounds remain.
void Repeat::advanceTo(double rounds) {
    while (target_ && completed_ < times_ && rounds + 1e-6 >= completed_ + 1) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        if (++completed_ < times_) inner_->startWithTarget(target_);
    }
    if (target_ && completed_ < times_) inner_->update(static_cast<float>(std::clamp(rounds - completed_, 0.0, 1.0)));
}

bool Repeat::isDone() const { return completed_ >= times_; }

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    return autoreleaseIfInit(r, r->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // A long frame may finish several rounds; each carries its overshoot into the next.
    for (int rounds = 0; target_ && inner_->isDone() && rounds < 100; ++rounds) {
        // Read before the restart, which resets the progress. With rounds of 1 second, a step of
        // 2.3 leaves 1.3 over, the next round leaves 0.3, and the third stays in progress. The
        // limit of 100 bounds the work of one step.
        double over = inner_->getOvershoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) break;  // instant rounds: one per frame
        inner_->step(static_cast<float>(over));
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

// --- Speed ---

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* s = new Speed();
    return autoreleaseIfInit(s, s->initWithAction(action, speed));
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    inner_ = action;
    speed_ = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Only the time handed on is scaled: at speed 2 a frame of 0.02 seconds advances the inner action
// by 0.04. The end is the inner action's own, as isDone asks it.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

}  // namespace eng
