// The effects' frame loops allocate nothing once warmed up.
#include <gtest/gtest.h>

#include "effects/Blade.h"
#include "effects/Lightning.h"
#include "effects/PointStores.h"
#include "effects/RippleGrid.h"
#include "effects/RippleLayer.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "effects_fixture.h"
#include "support/AllocationCounter.h"

using effects_test::EffectsEngine;
using eng::Vec2;

namespace {

class EffectsAllocation : public EffectsEngine {};

}  // namespace

TEST_F(EffectsAllocation, RippleSimulationWithTwentyRipples) {
    RippleGrid grid;
    grid.setTextureGeometry(eng::Size(1024, 2048), 1, 1);
    grid.quadCountX = 32;
    grid.quadCountY = 64;
    grid.tesselate();
    for (int k = 0; k < 20; ++k) grid.addRipple(Vec2(50.0f * k, 100.0f * k), RIPPLE_TYPE_DEFAULT, 1.5f);
    zvtest::AllocationScope scope;
    for (int f = 0; f < 100; ++f) grid.simulate(1 / 60.f, true);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(grid.rippleList.size(), 20u);
}

TEST_F(EffectsAllocation, FloorTrailAndBoltFrames) {
    RippleLayer* floor = RippleLayer::rippleLayerWithFile("Images/tile.png");
    scene()->addChild(floor);
    Blade* blade = Blade::create("Images/streak1.png", 6, 40);
    scene()->addChild(blade);
    Lightning* bolt = Lightning::createWithStrikePoint(Vec2(40, 500));
    scene()->addChild(bolt);
    for (int k = 0; k < 5; ++k) floor->addRipple(Vec2(100.0f * k, 300), RIPPLE_TYPE_DEFAULT, 1.5f);
    for (int f = 0; f < 60; ++f) blade->push(Vec2(static_cast<float>(f) * 4, 200));
    runFrames(3);

    zvtest::AllocationScope scope;
    for (int f = 0; f < 60; ++f) {
        blade->push(Vec2(240.0f + static_cast<float>(f) * 7, 200.0f + static_cast<float>(f % 5) * 9));
        runFrames(1);
    }
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_FALSE(floor->getRippleList().empty());
    EXPECT_EQ(blade->getPath().size(), 40u);
}

// A bolt made after the battle's load (a drone pickup) takes the memory kept for it, and the
// lists it lets go of wait with their room for the next one.
TEST_F(EffectsAllocation, BoltMadeAfterItsMemoryWasKeptAllocatesNothing) {
    {
        // The scheduler's and the release pool's own room, as a battle has them once warm.
        eng::RefPtr<Lightning> first(Lightning::createWithStrikePoint(Vec2(0, 120)));
        first->unscheduleUpdate();
    }
    eng::AutoreleasePool::current().drain();
    Lightning::prepareForBattle(2);
    const size_t kept = point_stores::waiting(Lightning::kInitialCapacity);
    {
        zvtest::AllocationScope scope;
        eng::RefPtr<Lightning> bolt(Lightning::createWithStrikePoint(Vec2(0, 140)));
        ASSERT_TRUE(bolt);
        EXPECT_EQ(scope.count(), 0u);
        EXPECT_EQ(point_stores::waiting(Lightning::kInitialCapacity), kept - 1);
        bolt->unscheduleUpdate();  // the scheduler holds it while it updates
    }
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(point_stores::waiting(Lightning::kInitialCapacity), kept);
}

TEST_F(EffectsAllocation, PointListsComeBackWithExactlyTheirRoom) {
    point_stores::reserve(300, 1);
    point_stores::Store list = point_stores::take(300);
    EXPECT_EQ(list.capacity(), 300u);  // the segmented boss's tracks count on their exact room
    list.assign(120, Vec2(1, 1));
    point_stores::giveBack(list);
    EXPECT_EQ(list.capacity(), 0u);
    point_stores::Store again = point_stores::take(300);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.capacity(), 300u);
    EXPECT_EQ(point_stores::take(301).capacity(), 301u);  // no list of that room: a new one
    point_stores::giveBack(again);
}
