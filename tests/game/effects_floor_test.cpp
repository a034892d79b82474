// The ripple floor as a layer: its texture, grid, timing and draw calls.
#include <gtest/gtest.h>

#include "effects/RippleLayer.h"
#include "effects_fixture.h"

using effects_test::EffectsEngine;
using eng::Vec2;

namespace {

class FloorTest : public EffectsEngine {};

}  // namespace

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
    EXPECT_TRUE(RippleLayer::rippleLayerWithFile(nullptr));
}

TEST_F(FloorTest, RipplesRunOnTheSceneClockAndHidingDropsThem) {
    RippleLayer* floor = RippleLayer::rippleLayerWithFile("Images/tile.png");
    scene()->addChild(floor);
    floor->addRipple(Vec2(300, 400), RIPPLE_TYPE_DEFAULT, 1.5f);
    runFrames(60);
    ASSERT_EQ(floor->getRippleList().size(), 1u);
    EXPECT_NEAR(floor->getRippleList().front()->runtime, 1.0f, 1e-3f);
    runFrames(61);
    EXPECT_TRUE(floor->getRippleList().empty());

    floor->addRipple(Vec2(300, 400), RIPPLE_TYPE_DEFAULT, 1.5f);
    runFrames(10);
    floor->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(floor->getRippleList().empty());
    floor->setVisible(true);
    runFrames(1);
    EXPECT_EQ(floor->getGrid().drawCoordinates(), floor->getTextureCoordinate());
}

TEST_F(FloorTest, TwoPassesOfOneCallPerStrip) {
    RippleLayer* floor = RippleLayer::rippleLayerWithFile("Images/tile.png");
    floor->setBlendFunc(eng::blend::additive());
    scene()->addChild(floor);
    floor->addRipple(Vec2(500, 500), RIPPLE_TYPE_DEFAULT, 1.5f);
    runFrames(2);
    const auto& records = device_.records();
    ASSERT_EQ(records.size(), 1u + 2 * 64);
    EXPECT_EQ(records[0].blend, eng::blend::additive());  // the tint rectangle
    for (size_t i = 1; i <= 64; ++i) {
        EXPECT_EQ(records[i].primitive, eng::Primitive::TriangleStrip);
        EXPECT_EQ(records[i].vertexCount, 66u);
        EXPECT_STREQ(records[i].programKey, "ShaderPositionTexture");
        EXPECT_EQ(records[i].blend, eng::blend::additive());
        EXPECT_EQ(records[i].texture, floor->getTexture()->getName());
        EXPECT_STREQ(records[64 + i].programKey, "ShaderPositionColor");
        EXPECT_EQ(records[64 + i].blend, (eng::BlendFunc{eng::blend::kDstColor, eng::blend::kOne}));
    }
    floor->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(device_.records().empty());
}
