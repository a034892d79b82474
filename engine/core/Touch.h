#pragma once
// One finger on the screen, from touch-down to lift. Locations in design points (origin bottom
// left, y up); the view location is in frame pixels as the host reported it (origin top left).
#include "engine/base/Geometry.h"

namespace eng {

class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event, in design points.
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }

    // Set by the dispatcher: a new touch starts all locations at `design`.
    void start(int id, const Vec2& view, const Vec2& design);
    void moveTo(const Vec2& view, const Vec2& design);

private:
    int id_ = -1;
    Vec2 location_, previous_, start_;
    Vec2 view_, previousView_;
};

}  // namespace eng
