#pragma once
// Elements kept at a fixed distance from a corner of the visible part of the screen. A layer
// places its buttons and labels through one of these and calls apply() again whenever the
// window changes shape, so nothing is left behind where the old edge was.
#include <vector>

#include "app/GameApp.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class EdgeAnchors {
public:
    // Places `node` at getPointRelative(corner, p) now and on every apply(). With `onlyY` the
    // node keeps its own x (centred elements anchored to the top or bottom edge).
    void place(eng::Node* node, RelativeType corner, const eng::Vec2& p, bool onlyY = false);
    // Places every element again for the current frame and bars.
    void apply();
    void clear() { anchors_.clear(); }

private:
    struct Anchor {
        eng::RefPtr<eng::Node> node;
        RelativeType corner;
        eng::Vec2 point;
        bool onlyY;
    };
    static void placeOne(const Anchor& anchor);
    std::vector<Anchor> anchors_;
};
