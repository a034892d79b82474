/*
 * Finds the axis-aligned box around a transformed rectangle by mapping all four corners, since
 * rotation or skew can make any of them the extreme one.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace eng {

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {
        apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY())),
    };
    // Seeded from a real corner, not zero, so the origin isn't pulled into the box.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
