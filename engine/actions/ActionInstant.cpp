/*
 * Applies effects that take no time: calling a function, or showing, hiding, placing or removing
 * the target. The whole effect happens in update whatever t is, and step just calls update(1), so
 * a composite that drives update directly gets the same result. No record is kept of having run,
 * so a second update applies the effect again.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
template <typename T>
T* autoreleasedNew() {
    T* a = new T();
    a->autorelease();
    return a;
}
}  // namespace

void ActionInstant::step(float dt) {
    (void)dt;
    update(1);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = autoreleasedNew<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
    auto* a = autoreleasedNew<CallFunc>();
    a->fnWithNode_ = std::move(fn);
    return a;
}

void CallFunc::update(float t) {
    (void)t;
    // Kept alive through the call: the function may remove the node or stop this action.
    RefPtr<Ref> self(this);
    // The function gets this local, so its node stays the same even if stop() clears target_
    // meanwhile.
    RefPtr<Node> target(target_);
    if (fn_) fn_();
    else if (fnWithNode_) fnWithNode_(target.get());
}

CallFunc* CallFunc::clone() const {
    auto* a = autoreleasedNew<CallFunc>();
    a->fn_ = fn_;
    a->fnWithNode_ = fnWithNode_;
    // The tag is carried over here, while the other clones in this group start with the default
    // -1.
    a->tag_ = tag_;
    return a;
}

Show* Show::create() { return autoreleasedNew<Show>(); }
void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleasedNew<Hide>(); }
void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }

Place* Place::create(const Vec2& position) {
    auto* a = autoreleasedNew<Place>();
    a->position_ = position;
    return a;
}
void Place::update(float t) {
    (void)t;
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = autoreleasedNew<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}
void RemoveSelf::update(float t) {
    (void)t;
    // Nothing is read after this call, so the removal may stop this action.
    if (target_) target_->removeFromParent(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace eng
