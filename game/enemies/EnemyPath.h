#pragma once
// A flight path of enemies in screen points, converted once from its file and shared by every
// enemy that flies it.
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class EnemyPath : public eng::Ref {
public:
    // Parses a path file (any bytes) for a window `windowHeight` points high. A file that is
    // empty or not a path gives an empty path, never null.
    static EnemyPath* createFromData(const char* data, size_t size, float windowHeight);
    static EnemyPath* create();

    const std::vector<eng::Vec2>& getPoints() const { return points_; }
    size_t count() const { return points_.size(); }
    const eng::Vec2& at(size_t i) const { return points_[i]; }
    // True when the file asked for stretching ("type" set) and it was applied.
    bool isStretched() const { return stretched_; }

    std::vector<eng::Vec2>& mutablePoints() { return points_; }

private:
    std::vector<eng::Vec2> points_;
    bool stretched_ = false;
};

// One curved move of the default path motion: from wherever the enemy is, through `middle`
// at parameter knots[1], to `end`. `length` is the chord length a-b-c that sets its duration.
struct PathSegment {
    eng::Vec2 middle;
    eng::Vec2 end;
    float knots[3] = {0, 0.5f, 1};
    float length = 0;
};

// Curved segments of a path of three or more points, shifted right by `shiftX`. A segment with
// a zero-length half (or one shorter than a millionth of the segment) would divide by zero in
// its knots and is skipped: the next one starts from wherever the enemy is. `out` is cleared.
void buildCurveSegments(const std::vector<eng::Vec2>& points, float shiftX, std::vector<PathSegment>& out);
