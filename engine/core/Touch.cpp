/*
 * Tracks a touch's current and previous positions: start() makes them equal, moveTo() saves the
 * current ones before overwriting them.
 */
#include "engine/core/Touch.h"

namespace eng {

void Touch::start(int id, const Vec2& view, const Vec2& design) {
    id_ = id;
    view_ = previousView_ = view;
    location_ = previous_ = start_ = design;
}

void Touch::moveTo(const Vec2& view, const Vec2& design) {
    previousView_ = view_;
    previous_ = location_;
    view_ = view;
    location_ = design;
}

}  // namespace eng
