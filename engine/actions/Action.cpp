/*
 * Holds the base action's defaults: starting records the target, stopping clears only target_,
 * stepping does nothing.
 */
#include "engine/actions/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float dt) { (void)dt; }

void Action::update(float t) { (void)t; }

}  // namespace eng
