// The ripple floor as a layer: its texture, grid, timing and draw calls.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/RippleLayer.h"
#include "effects_fixture.h"

using effects_test::EffectsEngine;
using eng::Vec2;

namespace {

class FloorTest : public EffectsEngine {};

}  // namespace

// 640 and 1136 go up to the next powers of two, 1024 and 2048. At 32 points a quad that makes 32
// columns and 64 strips. A strip has two vertices at each of its 33 column lines, so 66, and 64
// strips of 66 give 4224.
TEST_F(FloorTest, TallWindowGivesTheTwoThousandPointTexture) {
    eng::RefPtr<RippleLayer> floor(RippleLayer::rippleLayerWithFile("Images/tile.png"));
    ASSERT_TRUE(floor);
    ASSERT_TRUE(floor->getTexture());
    EXPECT_EQ(floor->getTexture()->getContentSize(), eng::Size(1024, 2048));
    EXPECT_EQ(floor->getContentSize(), eng::Size(1024, 2048));
    EXPECT_EQ(floor->getQuadCountX(), 32);
    EXPECT_EQ(floor->getQuadCountY(), 64);
    EXPECT_EQ(floor->getVerticesPrStrip(), 66);
    EXPECT_EQ(floor->getBuffSize(), 4224);
    EXPECT_EQ(floor->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(floor->getOpacity(), 255);
    EXPECT_EQ(floor->getTextureProgram()->getKey(), "ShaderPositionTexture");
    EXPECT_EQ(floor->getColorProgram()->getKey(), "ShaderPositionColor");
    // The picture repeats across the render target.
    eng::Texture* picture = eng::TextureCache::instance().textureForKey("Images/tile.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getTexParameters().wrapS, eng::gl::kRepeat);
    EXPECT_EQ(picture->getTexParameters().wrapT, eng::gl::kRepeat);
}

TEST_F(FloorTest, MissingPictureStillGivesAFloor) {
    eng::RefPtr<RippleLayer> floor(RippleLayer::rippleLayerWithFile("Images/nothing.png"));
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->getContentSize(), eng::Size(1024, 2048));
    // A null name also yields a layer, where the clip batch node's create returns null.
    EXPECT_TRUE(RippleLayer::rippleLayerWithFile(nullptr));
}

TEST_F(FloorTest, RipplesRunOnTheSceneClockAndHidingDropsThem) {
    RippleLayer* floor = RippleLayer::rippleLayerWithFile("Images/tile.png");
    scene()->addChild(floor);
    floor->addRipple(Vec2(300, 400), RIPPLE_TYPE_DEFAULT, 1.5f);
    // Sixty steps of 1/60 s add up to one second; the tolerance below allows for the rounding of
    // sixty float additions.
    runFrames(60);
    ASSERT_EQ(floor->getRippleList().size(), 1u);
    EXPECT_NEAR(floor->getRippleList().front()->runtime, 1.0f, 1e-3f);
    // 121 frames in all, about 2.02 s, which is just past the ripple's two seconds.
    runFrames(61);
    EXPECT_TRUE(floor->getRippleList().empty());

    floor->addRipple(Vec2(300, 400), RIPPLE_TYPE_DEFAULT, 1.5f);
    runFrames(10);
    // The ripples are checked after one more frame, since it is the floor's update while hidden
    // that drops them.
    floor->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(floor->getRippleList().empty());
    floor->setVisible(true);
    runFrames(1);
    // With no ripple alive the grid hands out its resting coordinates themselves, not the rippled
    // copy.
    EXPECT_EQ(floor->getGrid().drawCoordinates(), floor->getTextureCoordinate());
}

// Each pass is one call over the strips on the screen; the highlight pass only while it can
// change a pixel (a ripple lives, or one lit the grid this frame).
TEST_F(FloorTest, OnePassPerCallOverTheStripsOnScreen) {
    RippleLayer* floor = RippleLayer::rippleLayerWithFile("Images/tile.png");
    floor->setBlendFunc(eng::blend::additive());
    scene()->addChild(floor);
    const size_t perStrip = 66;
    const float screenTop = eng::SceneManager::instance().getWinSize().height;
    // A strip that is only partly on the screen counts as a whole one: 1136 / 32 = 35.5, so 36
    // strips are drawn.
    const size_t onScreen = static_cast<size_t>(std::ceil(screenTop / 32));
    auto expectPicturePass = [&](const eng::DrawRecord& pass, size_t strips) {
        EXPECT_EQ(pass.primitive, eng::Primitive::Triangles);
        EXPECT_EQ(pass.vertexCount, strips * perStrip);
        // A strip of 66 vertices holds 64 triangles, and a triangle list needs three indices for
        // each: 36 strips take 36 * 64 * 3 = 6912.
        EXPECT_EQ(pass.indexCount, strips * (perStrip - 2) * 3);
        EXPECT_STREQ(pass.programKey, "ShaderPositionTexture");
        EXPECT_EQ(pass.blend, eng::blend::additive());
        EXPECT_EQ(pass.texture, floor->getTexture()->getName());
    };

    floor->addRipple(Vec2(500, 500), RIPPLE_TYPE_DEFAULT, 1.5f);
    runFrames(2);
    const auto& records = device_.records();
    // Two frames have run but the records are those of the last one: tint, picture, highlight.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].blend, eng::blend::additive());  // the tint rectangle
    expectPicturePass(records[1], onScreen);
    EXPECT_STREQ(records[2].programKey, "ShaderPositionColor");
    // These factors give source * destination + destination, so the highlight brightens the
    // picture by its shade and a shade of zero leaves the pixel as it was. That is why the pass
    // can be left out when nothing is lit.
    EXPECT_EQ(records[2].blend, (eng::BlendFunc{eng::blend::kDstColor, eng::blend::kOne}));
    EXPECT_EQ(records[2].vertexCount, onScreen * perStrip);

    // The ripple's last frame still lights the grid; the frame after draws no highlight.
    for (int i = 0; i < 200 && !floor->getRippleList().empty(); ++i) runFrames(1);
    // The loop above is bounded so that a ripple that never ended would fail here and not hang the
    // test; a two second ripple needs about 120 of the 200 frames.
    ASSERT_TRUE(floor->getRippleList().empty());
    ASSERT_EQ(device_.records().size(), 3u);
    runFrames(1);
    ASSERT_EQ(device_.records().size(), 2u);
    expectPicturePass(device_.records()[1], onScreen);

    // Half a screen down, only the strips still on it are drawn.
    floor->setPosition(0, -screenTop / 2);
    runFrames(1);
    ASSERT_EQ(device_.records().size(), 2u);
    // The screen now covers floor heights 568 to 1704. The first strip is 568 / 32 = 17.75 rounded
    // down to 17, the end is 1704 / 32 = 53.25 rounded up to 54, so 37 strips are drawn, one more
    // than before because both ends are cut.
    EXPECT_EQ(device_.records()[1].vertexCount,
              (static_cast<size_t>(std::ceil(screenTop * 1.5f / 32)) - static_cast<size_t>(screenTop / 2 / 32)) *
                  perStrip);
    // The floor is 2048 points tall, so its top edge is now at -1952, well below the screen.
    floor->setPosition(0, -4000);
    runFrames(1);
    EXPECT_EQ(device_.records().size(), 1u) << "a floor off the screen draws only its tint";
    floor->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(device_.records().empty());
}
