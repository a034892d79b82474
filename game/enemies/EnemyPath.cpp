#include "enemies/EnemyPath.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "battle/LevelScript.h"

EnemyPath* EnemyPath::create() {
    EnemyPath* path = new EnemyPath();
    path->autorelease();
    return path;
}

EnemyPath* EnemyPath::createFromData(const char* data, size_t size, float windowHeight) {
    EnemyPath* path = create();
    if (!data || size == 0) return path;
    pugi::xml_document doc;
    doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    pugi::xml_node root = doc.child("path");
    // Files are authored at half scale from the top edge, y growing downwards.
    for (pugi::xml_node p : root.children("contro_point")) {
        float x = scriptFloat(p.attribute("x").value());
        float y = scriptFloat(p.attribute("y").value());
        path->points_.emplace_back(2 * x, windowHeight - 2 * y);
    }
    const bool wantsStretch = root.attribute("type").value()[0] != '\0';
    if (!wantsStretch || path->points_.size() <= 2) return path;

    // A stretched path spans from 200 below the screen to 200 above it.
    float minY = 2 * path->points_.front().y, maxY = minY;
    for (const eng::Vec2& p : path->points_) {
        minY = std::min(minY, 2 * p.y);
        maxY = std::max(maxY, 2 * p.y);
    }
    const float range = maxY - minY;
    if (!(range > 0)) return path;  // a flat path cannot be stretched; keep it as read
    for (eng::Vec2& p : path->points_) p = eng::Vec2(2 * p.x, (2 * p.y - minY) * (windowHeight + 400) / range - 200);
    path->stretched_ = true;
    return path;
}

namespace {
constexpr float kDegenerateHalf = 1e-6f;
}  // namespace

void buildCurveSegments(const std::vector<eng::Vec2>& points, float shiftX, std::vector<PathSegment>& out) {
    out.clear();
    const size_t n = points.size();
    if (n < 3) return;
    const eng::Vec2 shift(shiftX, 0);
    for (size_t i = n % 2; i + 2 < n; i += 2) {
        const eng::Vec2 a = points[i] + shift, b = points[i + 1] + shift, c = points[i + 2] + shift;
        const float d1 = a.distance(b), d2 = b.distance(c);
        // A half that is nothing beside the other puts the middle knot on an end knot.
        if (!(std::fmin(d1, d2) > kDegenerateHalf * (d1 + d2)) || !std::isfinite(d1 + d2)) continue;
        PathSegment s;
        s.middle = b;
        s.end = c;
        s.knots[0] = 0;
        s.knots[1] = d1 / (d1 + d2);
        s.knots[2] = 1;
        s.length = d1 + d2;
        out.push_back(s);
    }
}
