// The bomb's shake, the laser's clipped batch and its resize action.
#include <gtest/gtest.h>

#include "effects/ClipSpriteBatchNode.h"
#include "effects/ResizeToOriginal.h"
#include "effects/Shake.h"
#include "effects_fixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using effects_test::EffectsEngine;
using eng::Vec2;

namespace {

class MotionTest : public EffectsEngine {};

// Holds a reference of its own, so the node stays valid for the whole test whatever the scene or
// the release pool lets go of. The pointer is null if create fails, which the tests check first.
eng::RefPtr<ClipSpriteBatchNode> clipNode() {
    return eng::RefPtr<ClipSpriteBatchNode>(ClipSpriteBatchNode::create("SpriteSheet/laserSprite.png"));
}

}  // namespace

TEST_F(MotionTest, ShakeJoltsWithinItsStrengthThenRestores) {
    // clang-format off
    struct Case { float duration, strengthX, strengthY; Vec2 rest; };
    // The second case has no strength and must sit still; the third starts away from the origin
    // with a different strength on each axis.
    const Case cases[] = {{4, 10, 10, Vec2(0, 0)}, {1, 0, 0, Vec2(0, 0)}, {1, 3, 20, Vec2(50, 60)}};
    // clang-format on
    for (const Case& k : cases) {
        eng::RefPtr<eng::Layer> layer(eng::Layer::create());
        layer->setPosition(k.rest);
        scene()->addChild(layer.get());
        layer->runAction(Shake::actionWithDuration(k.duration, k.strengthX, k.strengthY));
        // Stops two frames short of the end, 238 of 240 for four seconds, so that the jump back to
        // the rest position is not measured as a jolt.
        const int frames = static_cast<int>(k.duration * 60) - 2;
        int distinct = 0;
        Vec2 last = k.rest;
        for (int f = 0; f < frames; ++f) {
            runFrames(1);
            const Vec2 p = layer->getPosition();
            // The bound is on the position itself, not on its distance from rest. In the third
            // case the layer rests at x = 50 yet must stay within 3 of zero while it shakes, so
            // the jolts are placed around the origin and the rest position only returns at the
            // end.
            ASSERT_LE(std::fabs(p.x), k.strengthX);
            ASSERT_LE(std::fabs(p.y), k.strengthY);
            distinct += p != last;
            last = p;
        }
        if (k.strengthX > 0) {
            EXPECT_GT(distinct, frames / 2);
        }
        // Covers the two frames held back above, with a few to spare for the action to finish and
        // be removed.
        runFrames(10);
        EXPECT_EQ(layer->getPosition(), k.rest);
        EXPECT_EQ(layer->numberOfRunningActions(), 0u);
        layer->removeFromParent();
    }
}

TEST_F(MotionTest, ShakeStoppedEarlyStillRestores) {
    eng::RefPtr<eng::Layer> layer(eng::Layer::create());
    scene()->addChild(layer.get());
    // A single strength applies to both axes.
    Shake* shake = Shake::actionWithDuration(4, 10);
    EXPECT_FLOAT_EQ(shake->getStrengthX(), 10);
    EXPECT_FLOAT_EQ(shake->getStrengthY(), 10);
    layer->runAction(shake);
    runFrames(30);
    // Only half a second of the four has run, so it is the stop, not the end of the duration, that
    // has to put the layer back.
    layer->stopAllActions();
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
}

TEST_F(MotionTest, ShakeRandomRangeCoversTheSpan) {
    // A fixed seed makes draws from the drand48 family repeat from run to run.
    srand48(7);
    // Each bound starts at the opposite end of the range, so the first draws pull both into place.
    float lo = 1, hi = -1;
    for (int i = 0; i < 2000; ++i) {
        const float v = shakeRandomRange(-1, 1);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The last 0.05 at each end is a fortieth of the span, where about 50 of 2000 even draws would
    // fall.
    EXPECT_LT(lo, -0.95f);
    EXPECT_GT(hi, 0.95f);
}

TEST_F(MotionTest, ResizeGrowsTheClipAndLeavesOtherNodesAlone) {
    auto clip = clipNode();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->clipRect, eng::Rect(0, 0, 0, 0));
    scene()->addChild(clip.get());
    clip->clipRect = eng::Rect(0, 0, 640, 100);
    eng::RefPtr<eng::Sprite> header(eng::Sprite::create());
    header->setPosition(Vec2(7, 8));

    clip->runAction(ResizeToOriginal::create(1.0f, 1140, header.get()));
    runFrames(30);
    // Halfway from 100 to 1140 is 620. One frame moves the height by 1040 / 60, about 17 points,
    // so a tolerance of 20 allows the action to be a frame early or late.
    EXPECT_NEAR(clip->clipRect.size.height, 100 + 0.5f * 1040, 20);
    EXPECT_EQ(clip->clipRect.origin, Vec2(0, 0));
    EXPECT_FLOAT_EQ(clip->clipRect.size.width, 640);
    runFrames(40);
    EXPECT_FLOAT_EQ(clip->clipRect.size.height, 1140);
    // No craft in the game state: the header stays where it was.
    EXPECT_EQ(header->getPosition(), Vec2(7, 8));

    // Stopped early, the clip keeps the height it had reached.
    clip->clipRect = eng::Rect(0, 0, 640, 0);
    clip->runAction(ResizeToOriginal::create(1.0f, 600, header.get()));
    runFrames(15);
    clip->stopAllActions();
    const float reached = clip->clipRect.size.height;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 600);
    // Frames run after the stop show that nothing goes on changing the height.
    runFrames(5);
    EXPECT_FLOAT_EQ(clip->clipRect.size.height, reached);

    eng::RefPtr<eng::Layer> plain(eng::Layer::create());
    plain->setPosition(Vec2(3, 4));
    scene()->addChild(plain.get());
    // A plain layer has no clip rectangle: the action runs its full time on it and must leave its
    // position and size alone.
    plain->runAction(ResizeToOriginal::create(0.2f, 500, header.get()));
    runFrames(30);
    EXPECT_EQ(plain->getPosition(), Vec2(3, 4));
    EXPECT_EQ(plain->getContentSize(), eng::Size(640, 1136));
    EXPECT_EQ(header->getPosition(), Vec2(7, 8));
}

TEST_F(MotionTest, ClipScissorIsTheRectangleInScreenPixels) {
    // clang-format off
    struct Case { eng::Rect clip; float ratio; Vec2 origin; eng::IntRect box; };
    // Sizes and corners are scaled by the ratio and lose their fraction: 10.3 * 2 = 20.6 becomes
    // 20, and 20.7 * 2 = 41.4 becomes 41. The origin is added in pixels without scaling, so -64
    // stays -64 at a ratio of 1.2. A negative height becomes zero.
    const Case cases[] = {
        {eng::Rect(0, 0, 640, 1136), 1.0f, Vec2(0, 0), {0, 0, 640, 1136}},
        {eng::Rect(10.3f, 20.7f, 100.5f, 0), 2.0f, Vec2(0, 0), {20, 41, 201, 0}},
        {eng::Rect(0, 0, 640, 300), 1.2f, Vec2(0, -64), {0, -64, 768, 360}},
        {eng::Rect(0, 0, 640, -5), 1.0f, Vec2(0, 0), {0, 0, 640, 0}},
    };
    // clang-format on
    for (const Case& k : cases) EXPECT_EQ(ClipSpriteBatchNode::scissorBoxFor(k.clip, k.ratio, k.origin), k.box);
}

TEST_F(MotionTest, ClipBatchDrawsItsChildrenUnderTheScissor) {
    auto clip = clipNode();
    ASSERT_TRUE(clip);
    scene()->addChild(clip.get());
    eng::Sprite* beam = eng::Sprite::createWithTexture(clip->getTexture());
    // The beam lies wholly above the 400 point clip, yet one draw is still expected: the null
    // device records the call and its scissor box, not the pixels that survive.
    beam->setPosition(Vec2(320, 500));
    clip->addChild(beam);
    clip->clipRect = eng::Rect(0, 0, 640, 400);
    runFrames(1);

    const auto& records = device_.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].scissor);
    EXPECT_EQ(records[0].scissorBox, (eng::IntRect{0, 0, 640, 400}));
    // The scissor must be off again after the batch, or it would cut whatever is drawn next.
    EXPECT_FALSE(renderer_.isScissorEnabled());

    clip->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(device_.records().empty());
    EXPECT_EQ(ClipSpriteBatchNode::create(nullptr), nullptr);
    EXPECT_EQ(ClipSpriteBatchNode::create("SpriteSheet/missing.png"), nullptr);
}
