// The floor's grid and its ripples, without drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/RippleGrid.h"

namespace {

// The grid of a 640 x 1136 window: a 1024 x 2048 texture, one quad per 32 points.
RippleGrid tallWindowGrid() {
    RippleGrid grid;
    grid.setTextureGeometry(eng::Size(1024, 2048), 1.0f, 1.0f);
    grid.quadCountX = 32;
    grid.quadCountY = 64;
    grid.tesselate();
    return grid;
}

bool isInner(const RippleGrid& g, int i) { return !g.edgeVertice[static_cast<size_t>(i)]; }

uint8_t shadeOf(const RippleGrid& g, int i) { return g.vertexColor[4 * static_cast<size_t>(i)]; }

float displacement(const RippleGrid& g, int i) {
    return (g.rippleCoordinate[static_cast<size_t>(i)] - g.textureCoordinate[static_cast<size_t>(i)]).length();
}

}  // namespace

TEST(RippleGrid, PowerOfTwoSizes) {
    const unsigned cases[][2] = {{0, 1},     {1, 1},      {2, 2},       {320, 512},   {480, 512},
                                 {512, 512}, {640, 1024}, {1024, 1024}, {1025, 2048}, {1136, 2048}};
    for (const auto& c : cases) EXPECT_EQ(getPowerOfTwoSize(c[0]), c[1]) << c[0];
}

TEST(RippleGrid, TallWindowLayout) {
    const RippleGrid g = tallWindowGrid();
    EXPECT_EQ(g.verticesPrStrip, 66);
    EXPECT_EQ(g.buffSize, 4224);
    ASSERT_EQ(g.vertice.size(), 4224u);
    ASSERT_EQ(g.vertexColor.size(), 4224u * 4);

    // clang-format off
    struct Case { int c, r, e; float x, y, s, t; bool border; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 1, true},             // bottom-left corner
        {1, 0, 0, 32, 0, 1 / 32.f, 1, true},     // bottom line of the first strip
        {1, 0, 1, 32, 32, 1 / 32.f, 1 - 1 / 64.f, false},
        {1, 1, 0, 32, 32, 1 / 32.f, 1 - 1 / 64.f, false},  // the same grid point, second copy
        {16, 31, 1, 512, 1024, 0.5f, 0.5f, false},
        {32, 10, 0, 1024, 320, 1, 1 - 10 / 64.f, true},    // last column
        {0, 10, 1, 0, 352, 0, 1 - 11 / 64.f, true},        // first column
        {5, 63, 0, 160, 2016, 5 / 32.f, 1 / 64.f, false},
        {5, 63, 1, 160, 2048, 5 / 32.f, 0, true},          // top line of the last strip
    };
    // clang-format on
    for (const Case& k : cases) {
        const int i = g.vertexIndex(k.c, k.r, k.e);
        EXPECT_EQ(i, k.r * 66 + 2 * k.c + k.e);
        EXPECT_FLOAT_EQ(g.vertice[i].x, k.x) << k.c << "," << k.r << "," << k.e;
        EXPECT_FLOAT_EQ(g.vertice[i].y, k.y) << k.c << "," << k.r << "," << k.e;
        EXPECT_FLOAT_EQ(g.textureCoordinate[i].x, k.s) << k.c << "," << k.r << "," << k.e;
        EXPECT_FLOAT_EQ(g.textureCoordinate[i].y, k.t) << k.c << "," << k.r << "," << k.e;
        EXPECT_EQ(g.edgeVertice[i] != 0, k.border) << k.c << "," << k.r << "," << k.e;
    }
    int borders = 0;
    for (uint8_t f : g.edgeVertice) borders += f;
    // Two columns of every strip, plus the bottom and top lines without their corners.
    EXPECT_EQ(borders, 64 * 4 + 2 * 31);
}

TEST(RippleGrid, FirstFrameHighlightsWithoutMoving) {
    RippleGrid g = tallWindowGrid();
    const eng::Vec2 centre(500, 1000);
    g.addRipple(centre, RIPPLE_TYPE_DEFAULT, 1.5f);
    const RippleRecord& r = *g.rippleList.front();
    EXPECT_FLOAT_EQ(r.centerCoordinate.x, 500 / 1024.f);
    EXPECT_FLOAT_EQ(r.centerCoordinate.y, 1 - 1000 / 2048.f);
    EXPECT_FLOAT_EQ(r.radius, 500);
    EXPECT_FLOAT_EQ(r.frequency, 1.4285715f);
    EXPECT_FLOAT_EQ(r.lifespan, 2.0f);

    g.simulate(1 / 60.f, true);
    int lit = 0;
    for (int i = 0; i < g.buffSize; ++i) {
        EXPECT_EQ(g.rippleCoordinate[i], g.textureCoordinate[i]) << i;
        const float d = g.vertice[i].distance(centre);
        const uint8_t* c = &g.vertexColor[4 * static_cast<size_t>(i)];
        if (isInner(g, i) && d < 200) {
            ++lit;
            EXPECT_TRUE(c[0] == 255 && c[1] == 255 && c[2] == 255 && c[3] == 255) << i;
        } else {
            EXPECT_TRUE(c[0] == 0 && c[3] == 0) << i;
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_FLOAT_EQ(g.rippleList.front()->runtime, 1 / 60.f);
}

TEST(RippleGrid, HighlightHoldsThenDropsAndFades) {
    // Shade of a vertex near the centre in the frame that starts at each run time.
    // clang-format off
    struct Case { float runtime; int shade; };
    const Case cases[] = {{0.0f, 255}, {0.5f, 255}, {0.59f, 255}, {0.625f, 175}, {1.0f, 127}, {1.875f, 15}};
    // clang-format on
    for (const Case& k : cases) {
        RippleGrid g = tallWindowGrid();
        const eng::Vec2 centre(512, 1024);
        g.addRipple(centre, RIPPLE_TYPE_DEFAULT, 1.5f);
        g.rippleList.front()->runtime = k.runtime;
        g.simulate(0.0f, true);
        const int near = g.vertexIndex(17, 32, 0);  // 32 points from the centre
        EXPECT_EQ(shadeOf(g, near), k.shade) << k.runtime;
    }
}

TEST(RippleGrid, RippleEndsAtTwoSecondsAndReachShrinks) {
    RippleGrid g = tallWindowGrid();
    g.addRipple(eng::Vec2(512, 1024), RIPPLE_TYPE_DEFAULT, 1.5f);
    const float expectedReach[] = {500, 437.5f, 375, 312.5f, 250, 187.5f, 125, 62.5f};
    for (int frame = 0; frame < 7; ++frame) {
        g.simulate(0.25f, true);
        ASSERT_EQ(g.rippleList.size(), 1u) << frame;
        // The reach of a frame uses the clock before it.
        EXPECT_FLOAT_EQ(g.rippleList.front()->currentRadius, expectedReach[frame]) << frame;
    }
    g.simulate(0.25f, true);
    EXPECT_TRUE(g.rippleList.empty());
    // With no ripple left, the next frame shows the floor at rest.
    g.simulate(0.25f, true);
    for (uint8_t b : g.vertexColor) ASSERT_EQ(b, 0);
    EXPECT_EQ(g.drawCoordinates(), g.textureCoordinate.data());
}

TEST(RippleGrid, SwingFollowsTheWaveAndFallsOffWithDistance) {
    RippleGrid g = tallWindowGrid();
    const eng::Vec2 centre(512, 1024);
    g.addRipple(centre, RIPPLE_TYPE_DEFAULT, 1.5f);
    RippleRecord& r = *g.rippleList.front();
    r.runtime = 0.1f;
    r.currentRadius = 500;
    g.simulate(0.0f, true);

    const float swing = std::sin(static_cast<float>(-2.0 * M_PI * 0.1f * 1.4285715f));
    ASSERT_LT(swing, 0);  // the first swing pulls towards the centre
    for (int c : {18, 20, 24}) {
        const int i = g.vertexIndex(c, 32, 0);
        const float d = g.vertice[i].distance(centre);
        const float expected = -swing * (1 - d / 500) * (1 - 0.05f) * 0.1f * 1.5f;
        EXPECT_NEAR(displacement(g, i), expected, 1e-5f) << c;
        // Inwards: closer to the centre's coordinate than at rest.
        EXPECT_LT(g.rippleCoordinate[i].distance(r.centerCoordinate),
                  g.textureCoordinate[i].distance(r.centerCoordinate));
    }
}

TEST(RippleGrid, VertexOnTheCentreStaysAndNothingLeavesTheTexture) {
    RippleGrid g = tallWindowGrid();
    const int on = g.vertexIndex(1, 1, 0);
    g.addRipple(g.vertice[on], RIPPLE_TYPE_DEFAULT, 40.0f);  // strong enough to hit the edges
    bool clamped = false;
    for (int frame = 0; frame < 40; ++frame) {
        g.simulate(1 / 60.f, true);
        EXPECT_EQ(g.rippleCoordinate[on], g.textureCoordinate[on]) << frame;
        for (int i = 0; i < g.buffSize; ++i) {
            const eng::Vec2 p = g.rippleCoordinate[i];
            ASSERT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << i;
            clamped = clamped || p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1;
        }
    }
    EXPECT_TRUE(clamped);
}

TEST(RippleGrid, BordersNeverMoveOrLight) {
    RippleGrid g = tallWindowGrid();
    for (float x : {0.f, 512.f, 1024.f}) g.addRipple(eng::Vec2(x, 20), RIPPLE_TYPE_DEFAULT, 1.5f);
    g.addRipple(eng::Vec2(300, 2040), RIPPLE_TYPE_DEFAULT, 1.5f);
    for (int frame = 0; frame < 30; ++frame) {
        g.simulate(1 / 60.f, true);
        for (int i = 0; i < g.buffSize; ++i) {
            if (isInner(g, i)) continue;
            ASSERT_EQ(g.rippleCoordinate[i], g.textureCoordinate[i]) << i;
            ASSERT_EQ(g.vertexColor[static_cast<size_t>(4 * i + 3)], 0) << i;
        }
    }
}

TEST(RippleGrid, RipplesOnOnePointAddUpAndTheNewestLights) {
    const eng::Vec2 centre(512, 1024);
    auto run = [&](int ripples, float olderRuntime) {
        RippleGrid g = tallWindowGrid();
        for (int k = 0; k < ripples; ++k) {
            g.addRipple(centre, RIPPLE_TYPE_DEFAULT, 1.5f);
            g.rippleList.back()->runtime = 0.2f;
        }
        if (olderRuntime > 0) g.rippleList.front()->runtime = olderRuntime;
        g.simulate(0.0f, true);
        return g;
    };
    const int i = tallWindowGrid().vertexIndex(20, 34, 0);
    const RippleGrid one = run(1, 0);
    const RippleGrid two = run(2, 0);
    EXPECT_GT(displacement(one, i), 1e-3f);
    EXPECT_NEAR(displacement(two, i), 2 * displacement(one, i), 1e-5f);

    // An old ripple (dim) first, a fresh one after it: the fresh one's colour wins.
    const RippleGrid mixed = run(2, 1.0f);
    EXPECT_EQ(shadeOf(mixed, i), 255);
}

TEST(RippleGrid, FarRippleChangesNothingAndStillEnds) {
    RippleGrid g;
    g.setTextureGeometry(eng::Size(1024, 1024), 1, 1);
    g.quadCountX = g.quadCountY = 32;
    g.tesselate();
    g.addRipple(eng::Vec2(-600, -600), RIPPLE_TYPE_DEFAULT, 1.5f);
    for (int frame = 0; frame < 7; ++frame) {
        g.simulate(0.25f, true);
        for (int i = 0; i < g.buffSize; ++i) ASSERT_EQ(g.rippleCoordinate[i], g.textureCoordinate[i]);
        for (uint8_t b : g.vertexColor) ASSERT_EQ(b, 0);
    }
    g.simulate(0.25f, true);
    EXPECT_TRUE(g.rippleList.empty());
}

TEST(RippleGrid, HiddenFloorDropsItsRipples) {
    RippleGrid g = tallWindowGrid();
    g.addRipple(eng::Vec2(512, 1024), RIPPLE_TYPE_DEFAULT, 1.5f);
    g.simulate(0.1f, true);
    g.addRipple(eng::Vec2(100, 100), RIPPLE_TYPE_DEFAULT, 1.5f);
    g.simulate(0.1f, false);
    EXPECT_TRUE(g.rippleList.empty());
    for (uint8_t b : g.vertexColor) ASSERT_EQ(b, 0);
    EXPECT_EQ(g.drawCoordinates(), g.textureCoordinate.data());
}

TEST(RippleGrid, RippleAddedAfterTheFrameSimulationDrawsTheFloorAtRest) {
    RippleGrid g = tallWindowGrid();
    g.addRipple(eng::Vec2(512, 1024), RIPPLE_TYPE_DEFAULT, 1.5f);
    for (int i = 0; i < g.buffSize; ++i) ASSERT_EQ(g.rippleCoordinate[i], g.textureCoordinate[i]) << i;
    for (int f = 0; f < 150; ++f) g.simulate(1 / 60.f, true);  // the first ripple comes and goes
    ASSERT_TRUE(g.rippleList.empty());
    g.addRipple(eng::Vec2(300, 300), RIPPLE_TYPE_DEFAULT, 1.5f);
    // Drawn before the next simulation: nothing left over from the old ripple.
    ASSERT_EQ(g.drawCoordinates(), g.rippleCoordinate.data());
    for (int i = 0; i < g.buffSize; ++i) ASSERT_EQ(g.rippleCoordinate[i], g.textureCoordinate[i]) << i;
}

// Looking only at the columns within a ripple's reach must move exactly the vertices a walk of
// the whole strip moves: the same grid with each strip reversed (so no strip runs left to right
// and every vertex is visited) gives the same coordinates and shades, vertex for vertex.
TEST(RippleGrid, ColumnsWithinReachMoveExactlyWhatAWholeStripWalkMoves) {
    RippleGrid sorted = tallWindowGrid();
    RippleGrid reversed = tallWindowGrid();
    const int perStrip = reversed.verticesPrStrip;
    auto mirror = [perStrip](int i) { return i - i % perStrip + (perStrip - 1 - i % perStrip); };
    for (int i = 0; i < reversed.buffSize; ++i) {
        const auto k = static_cast<size_t>(mirror(i));
        reversed.vertice[k] = sorted.vertice[static_cast<size_t>(i)];
        reversed.textureCoordinate[k] = sorted.textureCoordinate[static_cast<size_t>(i)];
        reversed.edgeVertice[k] = sorted.edgeVertice[static_cast<size_t>(i)];
    }
    reversed.rippleCoordinate = reversed.textureCoordinate;
    reversed.refreshStripBounds();

    // Near an edge, in the middle, and two at once overlapping.
    const eng::Vec2 centres[] = {{10, 300}, {512, 1024}, {300, 1500}};
    for (const eng::Vec2& at : centres) {
        sorted.addRipple(at, RIPPLE_TYPE_DEFAULT, 1.0f);
        reversed.addRipple(at, RIPPLE_TYPE_DEFAULT, 1.0f);
    }
    int moved = 0;
    for (int frame = 0; frame < 90; ++frame) {
        sorted.simulate(1.0f / 60, true);
        reversed.simulate(1.0f / 60, true);
        for (int i = 0; i < sorted.buffSize; ++i) {
            const auto k = static_cast<size_t>(mirror(i));
            const eng::Vec2 a = sorted.rippleCoordinate[static_cast<size_t>(i)];
            const eng::Vec2 b = reversed.rippleCoordinate[k];
            ASSERT_TRUE(a.x == b.x && a.y == b.y) << "vertex " << i << " frame " << frame;
            ASSERT_EQ(shadeOf(sorted, i), reversed.vertexColor[4 * k]) << "vertex " << i << " frame " << frame;
            if (frame == 30 && displacement(sorted, i) > 0) ++moved;
        }
    }
    EXPECT_GT(moved, 1000);  // the ripples did reach most of the grid
}
