// Enemy path files: conversion to screen points, stretching, and the curve segments.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyPath.h"
#include "engine/base/RefPtr.h"

namespace {

// The RefPtr has to own the path before the pool is drained, as the drain gives up the pool's own
// reference. The points are copied into the return value before the path is released.
std::vector<eng::Vec2> convert(const std::string& text, float height) {
    eng::RefPtr<EnemyPath> path(EnemyPath::createFromData(text.data(), text.size(), height));
    eng::AutoreleasePool::current().drain();
    return path->getPoints();
}

// The size check returns early on a mismatch, which keeps the loop from reading past the shorter
// list.
void expectPoints(const std::vector<eng::Vec2>& got, const std::vector<eng::Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "point " << i;
    }
}

TEST(PathFile, ConvertsAuthoringUnitsToScreenPoints) {
    // clang-format off
    struct Case { const char* name; std::string text; float height; std::vector<eng::Vec2> want; };
    // Both axes are doubled and y is turned over: y 50 at height 960 gives 960 - 100 = 860. A
    // stretched path doubles x again (10 gives 40) and spreads its y range from height + 200 down
    // to -200: at height 480, the values 480, 380, 280 become 680, 240, -200. A flat path has no
    // range to divide by, so its x is not doubled again either.
    const Case cases[] = {
        {"plain", R"(<path><contro_point x="10" y="0"/><contro_point x="20.5" y="50"/></path>)", 960,
         {{20, 960}, {41, 860}}},
        {"missing attributes read as 0", R"(<path><contro_point y="10"/><contro_point x="5"/></path>)", 480,
         {{0, 460}, {10, 480}}},
        {"stretched", R"(<path type="s"><contro_point x="10" y="0"/><contro_point x="20" y="50"/>
                         <contro_point x="30" y="100"/></path>)", 480,
         {{40, 680}, {80, 240}, {120, -200}}},
        {"two points are never stretched", R"(<path type="s"><contro_point x="1" y="0"/>
                         <contro_point x="2" y="10"/></path>)", 100, {{2, 100}, {4, 80}}},
        {"flat stretched path is kept as read", R"(<path type="s"><contro_point x="1" y="7"/>
                         <contro_point x="2" y="7"/><contro_point x="3" y="7"/></path>)", 100,
         {{2, 86}, {4, 86}, {6, 86}}},
        {"unknown elements ignored", R"(<path><foo/><contro_point x="1" y="1" z="9"/>bar</path>)", 10, {{2, 8}}},
        {"wrong root", R"(<paths><contro_point x="1" y="1"/></paths>)", 10, {}},
        {"empty", "", 10, {}},
        {"binary", std::string("\0\1\2\xff<path>", 9), 10, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoints(convert(c.text, c.height), c.want);
    }
}

TEST(PathFile, CurveSegmentsFollowTheDefaultMotion) {
    const std::vector<eng::Vec2> five = {{0, 0}, {0, 100}, {0, 200}, {0, 250}, {9, 9}};
    std::vector<PathSegment> segments;
    // The second argument shifts x, so the points at x 0 come out at 10.
    buildCurveSegments(five, 10, segments);
    ASSERT_EQ(segments.size(), 1u);  // odd count: starts at P1, ends at P3, P4 unused
    EXPECT_EQ(segments[0].middle, eng::Vec2(10, 200));
    EXPECT_EQ(segments[0].end, eng::Vec2(10, 250));
    // The middle knot is the first half's share of the length: P1 to P2 is 100 and P2 to P3 is 50,
    // giving 100 / 150.
    EXPECT_FLOAT_EQ(segments[0].knots[1], 100.0f / 150.0f);
    EXPECT_FLOAT_EQ(segments[0].length, 150);

    const std::vector<eng::Vec2> six = {{0, 0}, {0, 10}, {0, 30}, {0, 60}, {0, 100}, {0, 0}};
    // The same vector is passed again, so each call has to replace the old segments, not add to
    // them.
    buildCurveSegments(six, 0, segments);
    ASSERT_EQ(segments.size(), 2u);  // even count: segments end at P2 and P4
    EXPECT_EQ(segments[1].end, eng::Vec2(0, 100));

    buildCurveSegments({{1, 1}, {2, 2}, {3, 3}}, 0, segments);
    EXPECT_TRUE(segments.empty());  // three points: placed at P0, no segment
}

TEST(PathFile, DegenerateSegmentsAreSkipped) {
    // P1-P2-P3 has a zero-length first half, P3-P4-P5 a zero-length second half, P5-P6-P7 a
    // second half so short that its middle knot would round onto the end knot.
    const std::vector<eng::Vec2> pts = {{7, 7},    {0, 0},        {0, 0}, {5, 5}, {9, 9}, {9, 9},
                                        {9, 1e6f}, {9.01f, 1e6f}, {1, 1}, {2, 2}, {3, 3}};
    std::vector<PathSegment> segments;
    buildCurveSegments(pts, 0, segments);
    // With 11 points the segments start at P1, and P7-P8-P9 is the one left, ending at (2, 2). In
    // the third, a half of about 0.01 after one near 1e6 gives a share that rounds to 1 in a
    // float.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].end, eng::Vec2(2, 2));
    // The middle knot must lie strictly between the end knots, or a curve through them would
    // divide by a zero interval.
    EXPECT_GT(segments[0].knots[1], 0);
    EXPECT_LT(segments[0].knots[1], 1);
}

}  // namespace
