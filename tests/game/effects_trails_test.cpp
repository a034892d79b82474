// The homing lasers' trail and the drones' lightning bolt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/Blade.h"
#include "effects/Lightning.h"
#include "effects_fixture.h"
#include "engine/scene/DrawPrimitives.h"

using effects_test::EffectsEngine;
using eng::Vec2;

namespace {

// Trail tests push points into a blade and then read its path, its strip arrays or the draw calls
// recorded by the device. The path runs from the newest point at the front to the oldest at the
// back.
class BladeTest : public EffectsEngine {
protected:
    eng::RefPtr<Blade> makeBlade(float stroke = 6, int limit = 40) {
        return eng::RefPtr<Blade>(Blade::create("Images/streak1.png", stroke, limit));
    }
    // Vertices of the draw calls the blade makes on its own.
    std::vector<size_t> drawnVertexCounts(Blade& blade) {
        // Earlier records would be counted too, so they are cleared first. An empty result means
        // that the blade made no draw call.
        device_.clearRecords();
        blade.draw(renderer_, eng::AffineTransform::identity());
        std::vector<size_t> counts;
        for (const auto& r : device_.records()) counts.push_back(r.vertexCount);
        return counts;
    }
};

}  // namespace

TEST_F(BladeTest, CreationLoadsPictureAndColourProgram) {
    auto blade = makeBlade(10, 40);
    ASSERT_TRUE(blade);
    EXPECT_TRUE(blade->getTexture());
    EXPECT_FLOAT_EQ(blade->getStroke(), 10);
    EXPECT_EQ(blade->getPointLimit(), 40);
    EXPECT_GE(blade->getColorLocation(), 0);
    EXPECT_EQ(blade->getOpacity(), 255);
    EXPECT_FALSE(blade->isOpacityModifyRGB());
}

TEST_F(BladeTest, LongPushesAreFilledInUnderTenPixels) {
    struct Case { Vec2 to; size_t added; };
    // A gap is cut into floor(distance / 10) + 1 equal steps: 25 pixels give 3 steps of 8.33, 9.9
    // stays whole, and exactly 10 becomes 2 steps of 5 because a step must stay below 10. Pushing
    // the same point again still adds one point.
    const Case cases[] = {{Vec2(25, 0), 3}, {Vec2(9.9f, 0), 1}, {Vec2(0, 10), 2}, {Vec2(0, 0), 1}};
    for (const Case& k : cases) {
        auto blade = makeBlade();
        blade->push(Vec2(0, 0));
        ASSERT_EQ(blade->getPath().size(), 1u);
        blade->push(k.to);
        const auto& path = blade->getPath();
        ASSERT_EQ(path.size(), 1 + k.added) << k.to.x << "," << k.to.y;
        EXPECT_NEAR(path.front().distance(k.to), 0, 1e-4f);
        for (size_t i = 0; i < k.added; ++i) {
            // Index 0 is the pushed point, so the fraction falls as i grows: for 25 pixels it is
            // 1, 2/3 and 1/3, or x = 25, 16.67 and 8.33.
            const float along = static_cast<float>(k.added - i) / static_cast<float>(k.added);
            EXPECT_NEAR(path[i].distance(k.to * along), 0, 1e-4f) << i;
            EXPECT_LT(path[i].distance(path[i + 1]), 10.0f);
        }
    }
}

TEST_F(BladeTest, PathNeverExceedsItsLimit) {
    auto blade = makeBlade(6, 40);
    for (int i = 0; i < 100; ++i) {
        blade->push(Vec2(static_cast<float>(i) * 7, 300));
        ASSERT_LE(blade->getPath().size(), 40u);
    }
    // A strip has one vertex at either end and two at the points between, so n points give 2n - 2
    // vertices: 40 points give 78.
    EXPECT_EQ(blade->stripVertexCount(), 78);
    EXPECT_EQ(drawnVertexCounts(*blade), std::vector<size_t>{78});

    // A jump across the screen keeps only the newest stretch, all under 10 pixels apart.
    blade->push(Vec2(5000, 300));
    // The last push was at x = 693, so the jump covers 4307 pixels and takes 431 steps of about
    // 9.99. That is far above the limit, and the 40 points kept are those nearest 5000.
    const auto& path = blade->getPath();
    ASSERT_EQ(path.size(), 40u);
    EXPECT_NEAR(path.front().x, 5000, 1e-2f);
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i - 1].distance(path[i]), 10.0f);
    // A point that is not a number is ignored rather than breaking the trail.
    blade->push(Vec2(NAN, 0));
    EXPECT_EQ(blade->getPath().size(), 40u);
}

TEST_F(BladeTest, StripTapersFromHeadToTail) {
    auto blade = makeBlade(6, 40);
    for (int x : {0, 8, 16, 24}) blade->push(Vec2(static_cast<float>(x), 100));
    // Head at x = 24, then 16, 8 and the tail at 0; n = 4, step = 1.5.
    ASSERT_EQ(blade->stripVertexCount(), 6);
    const Vec2* v = blade->getVertices();
    const Vec2* t = blade->getCoordinates();
    // Half the width is stroke - i * step with step = 6 / 4, which gives 4.5 at index 1 and 3 at
    // index 2. The trail runs level, so the offsets go straight down and up, lower vertex first.
    // Head and tail are single points on the line.
    const Vec2 expectedV[] = {{24, 100}, {16, 100 - 4.5f}, {16, 100 + 4.5f}, {8, 97}, {8, 103}, {0, 100}};
    // The first coordinate is i / n, so the tail ends at 3 / 4 and not at 1. The second is 1 for
    // the lower vertex, 0 for the upper and 0.5 at the single ends.
    const Vec2 expectedT[] = {{0, 0.5f}, {0.25f, 1}, {0.25f, 0}, {0.5f, 1}, {0.5f, 0}, {0.75f, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].distance(expectedV[i]), 0, 1e-4f) << i;
        EXPECT_EQ(t[i], expectedT[i]) << i;
    }
}

TEST_F(BladeTest, ShortAndDegenerateTrails) {
    auto blade = makeBlade();
    blade->pop(3);  // empty: nothing happens
    blade->push(Vec2(50, 50));
    blade->push(Vec2(50, 50));  // the same point twice
    EXPECT_EQ(blade->getPath().size(), 2u);
    // Two points would give 2n - 2 = 2 vertices, too few for a triangle, so no draw call is made.
    EXPECT_TRUE(drawnVertexCounts(*blade).empty());

    blade->push(Vec2(55, 50));
    EXPECT_EQ(drawnVertexCounts(*blade), std::vector<size_t>{4});
    // The first two points coincide, so the direction between them has zero length; dividing by it
    // would put NaN or infinity into the strip.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(blade->getVertices()[i].x) && std::isfinite(blade->getVertices()[i].y));
    }
}

TEST_F(BladeTest, DrawsWithTheTintAsUniformColour) {
    auto blade = makeBlade();
    blade->setColor(eng::Color3B(255, 0, 51));
    blade->setOpacity(230);
    for (int x : {0, 8, 16}) blade->push(Vec2(static_cast<float>(x), 0));
    device_.clearRecords();
    blade->draw(renderer_, eng::AffineTransform::identity());
    ASSERT_EQ(device_.records().size(), 1u);
    const auto& r = device_.records()[0];
    EXPECT_EQ(r.primitive, eng::Primitive::TriangleStrip);
    EXPECT_STREQ(r.programKey, "ShaderPositionTexture_uColor");
    ASSERT_TRUE(r.hasUniformColor);
    // The colour bytes are divided by 255, so 51 becomes 0.2. Red stays 1 although the opacity is
    // 230, which shows that the tint is not multiplied by alpha.
    EXPECT_FLOAT_EQ(r.uniformColor.r, 1);
    EXPECT_FLOAT_EQ(r.uniformColor.g, 0);
    EXPECT_FLOAT_EQ(r.uniformColor.b, 0.2f);
    EXPECT_FLOAT_EQ(r.uniformColor.a, 230 / 255.f);
    EXPECT_NE(r.texture, 0u);
}

TEST_F(BladeTest, AbandonedTrailDrainsAndRemovesItself) {
    // In the order the homing lasers use: clean-up asked for before the trail joins the layer.
    auto blade = makeBlade();
    blade->setOpacity(230);
    blade->autoCleanup();
    EXPECT_TRUE(blade->isCleanupRequested());
    EXPECT_FLOAT_EQ(blade->getDrainInterval(), 0.016666668f);
    scene()->addChild(blade.get(), 5);
    for (int x = 0; x < 100; x += 9) blade->push(Vec2(static_cast<float>(x), 0));
    const size_t start = blade->getPath().size();
    ASSERT_EQ(start, 12u);

    runFrames(1);
    EXPECT_EQ(blade->getPath().size(), start - 1);
    runFrames(8);
    EXPECT_EQ(blade->getPath().size(), 3u);
    EXPECT_EQ(blade->getParent(), scene());
    // Nine frames took nine points. The tenth takes the trail from three points straight to none,
    // and the node leaves its parent in the same frame.
    runFrames(1);
    EXPECT_TRUE(blade->getPath().empty());
    EXPECT_EQ(blade->getParent(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(BladeTest, DrainWithoutCleanupKeepsTheNode) {
    auto blade = makeBlade();
    scene()->addChild(blade.get());
    for (int x = 0; x < 30; x += 9) blade->push(Vec2(static_cast<float>(x), 0));
    blade->setDrainInterval(0.1f);
    runFrames(60);
    EXPECT_TRUE(blade->getPath().empty());
    EXPECT_EQ(blade->getParent(), scene());
    blade->setDrainInterval(0);
    blade->push(Vec2(1, 1));
    blade->push(Vec2(2, 2));
    runFrames(30);
    EXPECT_EQ(blade->getPath().size(), 2u);
}

namespace {

class LightningTest : public EffectsEngine {};

}  // namespace

TEST_F(LightningTest, SegmentsPerFrameForBothSettings) {
    struct Case { int displacement, minDisplacement, jitter; int points; };
    // A segment is split while the level is at least minDisplacement, and the level halves each
    // time. From 120 the levels 120, 60, 30, 15 and 7 split and 3 does not: five splits, 32
    // segments, 64 points. From 40 four splits give 16 segments. A start of 3 is already below 4,
    // so the bolt is one straight segment.
    const Case cases[] = {{120, 4, 10, 64}, {40, 4, 8, 32}, {3, 4, 10, 2}};
    for (const Case& k : cases) {
        eng::RefPtr<Lightning> bolt(Lightning::createWithStrikePoint(Vec2(30, 400)));
        bolt->displacement = k.displacement;
        bolt->minDisplacement = k.minDisplacement;
        bolt->jitter = k.jitter;
        bolt->update(1 / 60.f);
        ASSERT_EQ(bolt->getPointCount(), k.points) << k.displacement;
        const auto& p = bolt->getPoints();
        EXPECT_EQ(p[0], Vec2(0, 0));
        EXPECT_EQ(p[static_cast<size_t>(k.points - 1)], Vec2(30, 400));
        // One unbroken line: each segment starts where the last ended.
        for (int i = 1; i + 1 < k.points; i += 2) EXPECT_EQ(p[i], p[i + 1]) << i;
        EXPECT_EQ(bolt->getPointCapacity(), 240);
    }
}

TEST_F(LightningTest, MidpointOffsetsStayWithinHalfTheJitter) {
    eng::RefPtr<Lightning> bolt(Lightning::createWithStrikePoint(Vec2(0, 640)));
    bolt->displacement = 2;  // one split only: 2, then 1 < 2
    bolt->minDisplacement = 2;
    bolt->jitter = 10;
    bool moved = false;
    for (int frame = 0; frame < 200; ++frame) {
        bolt->update(1 / 60.f);
        ASSERT_EQ(bolt->getPointCount(), 4);
        // The two segments are stored as start, middle, middle, end, so index 1 is the midpoint.
        // Without an offset it would be (0, 320); a jitter of 10 moves each coordinate by at most
        // 5 either way.
        const Vec2 mid = bolt->getPoints()[1];
        ASSERT_LE(std::fabs(mid.x), 5.0f);
        ASSERT_LE(std::fabs(mid.y - 320), 5.0f);
        moved = moved || mid != Vec2(0, 320);
    }
    EXPECT_TRUE(moved);
}

TEST_F(LightningTest, EveryFrameIsANewBolt) {
    eng::RefPtr<Lightning> bolt(Lightning::createWithStrikePoint(Vec2(100, 300)));
    scene()->addChild(bolt.get());
    runFrames(1);
    const std::vector<Vec2> first(bolt->getPoints().begin(), bolt->getPoints().begin() + bolt->getPointCount());
    runFrames(1);
    const std::vector<Vec2> second(bolt->getPoints().begin(), bolt->getPoints().begin() + bolt->getPointCount());
    ASSERT_EQ(first.size(), 64u);
    EXPECT_NE(first, second);
}

TEST_F(LightningTest, OddSettingsStillEndAndGrowTheBuffer) {
    eng::RefPtr<Lightning> bolt(Lightning::createWithStrikePoint(Vec2(10, 10)));
    bolt->minDisplacement = 0;  // a level of 0 can never fall below 0
    bolt->update(0);
    EXPECT_GT(bolt->getPointCount(), 0);

    bolt->minDisplacement = 4;
    bolt->displacement = 1000;  // 1000 .. 7: 256 segments, more than the first buffer holds
    bolt->update(0);
    EXPECT_EQ(bolt->getPointCount(), 512);
    EXPECT_GE(bolt->getPointCapacity(), 512);
}

TEST_F(LightningTest, TranslucentBoltBlendsByAlphaAndRestores) {
    eng::DrawPrimitives::reset();
    struct Case { uint8_t opacity; eng::BlendFunc blend; };
    const Case cases[] = {{255, eng::blend::premultiplied()}, {240, eng::blend::straightAlpha()}};
    for (const Case& k : cases) {
        eng::RefPtr<Lightning> bolt(Lightning::createWithStrikePoint(Vec2(0, 200)));
        bolt->color = eng::Color3B(120, 170, 255);
        bolt->opacity = k.opacity;
        bolt->pointSize = 4;
        bolt->update(0);
        device_.clearRecords();
        bolt->draw(renderer_, eng::AffineTransform::identity());
        ASSERT_EQ(device_.records().size(), 1u);
        const auto& r = device_.records()[0];
        EXPECT_EQ(r.primitive, eng::Primitive::Lines);
        EXPECT_EQ(r.vertexCount, 64u);
        EXPECT_EQ(r.blend, k.blend) << int(k.opacity);
        EXPECT_FLOAT_EQ(r.pointSize, 4);
        // The blend function is shared state, so the straight alpha of the translucent bolt must
        // not stay set for whatever is drawn next.
        EXPECT_EQ(eng::DrawPrimitives::getBlendFunc(), eng::blend::premultiplied());
    }
}

// A trail dropped by its laser is handed to the next one as a new trail would be.
TEST_F(BladeTest, DroppedTrailIsReusedAfresh) {
    // The kept list outlives a test, so a blade left in it by another one could be handed out
    // instead of the one dropped here.
    Blade::clearKept();
    Blade* first = nullptr;
    {
        auto blade = makeBlade(6, 40);
        // A plain pointer is noted for the identity check below, since a counted one would keep
        // the blade in use and it would not be taken again.
        first = blade.get();
        scene()->addChild(blade.get());
        blade->setOpacity(90);
        blade->setPosition(30, 40);
        blade->setColor(eng::Color3B(255, 0, 0));
        for (int k = 0; k < 30; ++k) blade->push(Vec2(static_cast<float>(k) * 12, 100));
        blade->autoCleanup();
        blade->removeFromParent(true);
        eng::AutoreleasePool::current().drain();
    }
    auto again = makeBlade(4, 20);
    eng::AutoreleasePool::current().drain();
    ASSERT_EQ(again.get(), first);
    EXPECT_EQ(again->getReferenceCount(), 2u);  // ours and the kept list's
    EXPECT_TRUE(again->getPath().empty());
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_EQ(again->getPosition(), Vec2());
    EXPECT_EQ(again->getColor(), eng::Color3B::white());
    EXPECT_FALSE(again->isCleanupRequested());
    EXPECT_EQ(again->getDrainInterval(), 0);
    EXPECT_FALSE(again->isScheduled("popLastOne"));
    EXPECT_EQ(again->getPointLimit(), 20);
    EXPECT_FLOAT_EQ(again->getStroke(), 4);
    // One still held elsewhere is not taken.
    auto other = makeBlade();
    EXPECT_NE(other.get(), again.get());
}
