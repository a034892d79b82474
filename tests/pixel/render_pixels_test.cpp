// Drawing lands where it should: sampled framebuffer pixels under EGL.
#include <gtest/gtest.h>

#include "support/PixelTest.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawPrimitives.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

using namespace eng;

namespace {
class RenderPixels : public PixelTest {};

const Color4B kBlack(0, 0, 0, 255);
}  // namespace

// Both sprites come from white textures, so the sampled colour is the tint itself. The samples sit
// about two pixels either side of the expected edges, which catches a wrong size or anchor without
// depending on how the edge pixel is rasterised.
TEST_F(RenderPixels, TintedSpriteCoversItsRectangleOnly) {
    RefPtr<Node> root = Node::create();
    // 40 x 20 centred on (100, 200) spans x 80..120 and y 190..210, so (81, 191) is just inside
    // the lower left corner while x 78 and y 212 are just outside.
    Sprite* s = Sprite::createWithTexture(solidTexture(40, 20, Color4B(255, 255, 255, 255)));
    s->setPosition(100, 200);
    s->setColor(Color3B(255, 0, 0));
    root->addChild(s);
    Sprite* faded = Sprite::createWithTexture(solidTexture(20, 20, Color4B(255, 255, 255, 255)));
    faded->setPosition(250, 100);
    faded->setColor(Color3B(0, 0, 255));
    // Over black the blue channel becomes 255 * 128 / 255 = 128. The scale of 2 makes the sprite
    // span x 230..270 and y 80..120, so (268, 118) is inside and x 272 is outside.
    faded->setOpacity(128);
    faded->setScale(2);
    root->addChild(faded);
    renderFrame(root);
    EXPECT_TRUE(pixelNear(100, 200, Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(81, 191, Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(78, 200, kBlack)) << "left of the sprite";
    EXPECT_TRUE(pixelNear(100, 212, kBlack)) << "above the sprite";
    // Half opacity over black, scaled to 40 x 40 around its centre.
    EXPECT_TRUE(pixelNear(250, 100, Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(pixelNear(268, 118, Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(pixelNear(272, 100, kBlack));
}

TEST_F(RenderPixels, HundredBatchedSpritesAreOneDrawCall) {
    RefPtr<SpriteBatch> batch = SpriteBatch::createWithTexture(solidTexture(8, 8, Color4B(0, 255, 0, 255)));
    for (int i = 0; i < 100; ++i) {
        // Each sprite shares the batch's own texture, which lets all hundred go out in a single
        // draw call.
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        // A 10 x 10 grid with a step of 30: i = 0 lands on (10, 10) and i = 99 on (280, 280), the
        // two corners sampled below.
        s->setPosition(float(10 + (i % 10) * 30), float(10 + (i / 10) * 30));
        batch->addChild(s);
    }
    renderFrame(batch);
    EXPECT_EQ(drawCalls(), 1u);
    EXPECT_TRUE(pixelNear(10, 10, Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(pixelNear(280, 280, Color4B(0, 255, 0, 255)));
    // Neighbouring 8 px sprites end at 14 and start again at 36, so (25, 25) falls in the gap
    // between four of them.
    EXPECT_TRUE(pixelNear(25, 25, kBlack));
}

TEST_F(RenderPixels, GradientRunsFromStartToEndAlongItsVector) {
    // The vector (0, 1) points up, so green grows from 100 at y 50 to 255 at y 150.
    RefPtr<GradientLayer> g = GradientLayer::create(Color4B(0, 100, 0, 255), Color4B(0, 255, 0, 255), Vec2(0, 1));
    g->setContentSize(Size(200, 100));
    g->setPosition(50, 50);
    renderFrame(g);
    EXPECT_TRUE(pixelNear(150, 50, Color4B(0, 100, 0, 255), 4)) << "start at the bottom";
    EXPECT_TRUE(pixelNear(150, 149, Color4B(0, 254, 0, 255), 4)) << "end at the top";
    // Halfway is 100 + 155 / 2 = 177.5, rounded to 178. The tolerance of 4 is tighter than the
    // default 8, so a slightly wrong slope shows up.
    EXPECT_TRUE(pixelNear(150, 100, Color4B(0, 178, 0, 255), 4)) << "halfway";
    EXPECT_TRUE(pixelNear(150, 151, kBlack));
    // A half-transparent colour layer blends with straight alpha (colour channels only:
    // the target's alpha follows the same blend function).
    RefPtr<Node> root = Node::create();
    root->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 100, 100));
    root->addChild(ColorLayer::create(Color4B(0, 0, 0, 125), 100, 100));
    renderFrame(root);
    // Black at alpha 125 over white leaves 255 * (255 - 125) / 255 = 130. The pixel is read raw,
    // without pixelNear, because that would compare alpha as well.
    Color4B dimmed = pixel(50, 50);
    EXPECT_NEAR(dimmed.r, 130, 3);
    EXPECT_NEAR(dimmed.g, 130, 3);
}

TEST_F(RenderPixels, ScissorClipsToTheDesignRectangleThroughACroppedViewport) {
    // 300 x 480 frame showing a 320 x 480 design area: no-border crops 10 px each side.
    ASSERT_TRUE(startContext(300, 480, 320, 480));
    // The layer fills the whole design area, so any black pixel inside the frame is the scissor's
    // doing.
    RefPtr<ColorLayer> layer = ColorLayer::create(Color4B(255, 255, 0, 255), 320, 480);
    // The frame is driven by hand instead of through renderFrame, because the scissor has to be
    // switched on and off between beginFrame and endFrame.
    renderer().beginFrame();
    renderer().enableScissor(Rect(20, 100, 50, 40));
    layer->visit(renderer(), AffineTransform::identity());
    renderer().disableScissor();
    renderer().endFrame();
    // Design x 20..70 is frame x 10..60.
    EXPECT_TRUE(pixelNear(10, 100, Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(pixelNear(59, 139, Color4B(255, 255, 0, 255)));
    // The last four samples lie one pixel outside each edge: x 9 and 60, then y 140 and 99. Design
    // y 100..140 equals frame y, since the crop is horizontal.
    EXPECT_TRUE(pixelNear(9, 120, kBlack));
    EXPECT_TRUE(pixelNear(60, 120, kBlack));
    EXPECT_TRUE(pixelNear(30, 140, kBlack));
    EXPECT_TRUE(pixelNear(30, 99, kBlack));
}

TEST_F(RenderPixels, LabelInkStaysInItsBoxAndFollowsAlignment) {
    // The alias maps the font name the label asks for to a font file under another name.
    FileUtils::instance().addAlias("ArialRoundedMT-Bold.ttf", "fonts/Comfortaa-Bold.ttf");
    RefPtr<Label> left = Label::create("SCORE : 0", "ArialRoundedMT-Bold.ttf", 26, Size(300, 40), TextHAlignment::Left);
    ASSERT_TRUE(left);
    if (!left->hasFont()) GTEST_SKIP() << "game font not in the assets";
    EXPECT_EQ(left->getContentSize(), Size(300, 40));
    left->setAnchorPoint(Vec2(0, 0));
    left->setPosition(10, 300);
    RefPtr<Label> right = Label::create("1 x", "ArialRoundedMT-Bold.ttf", 26, Size(300, 40), TextHAlignment::Right);
    right->setAnchorPoint(Vec2(0, 0));
    right->setPosition(10, 100);
    RefPtr<Node> root = Node::create();
    root->addChild(left);
    root->addChild(right);
    renderFrame(root);
    // Counts bright pixels in a box whose upper bounds are excluded, so adjacent boxes such as
    // 10..160 and 160..310 share no column.
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(x, y).r > 128) ++n;
        return n;
    };
    // The label box runs from x 10 to 310, so x 160 splits it in half; the short text must stay
    // wholly in the half its alignment names.
    EXPECT_GT(inkIn(10, 300, 160, 340), 100) << "left text in the left half";
    EXPECT_EQ(inkIn(160, 300, 310, 340), 0);
    EXPECT_GT(inkIn(160, 100, 310, 140), 30) << "right text in the right half";
    EXPECT_EQ(inkIn(10, 100, 160, 140), 0);
    EXPECT_EQ(inkIn(0, 140, 320, 300) + inkIn(0, 340, 320, 480), 0) << "nothing outside the boxes";

    // Setting the same string must not render the text again; a changed string costs exactly one
    // more render and leaves the fixed box size alone.
    unsigned renders = left->renderCount();
    left->setString("SCORE : 0");
    EXPECT_EQ(left->renderCount(), renders);
    left->setString("SCORE : 100");
    EXPECT_EQ(left->renderCount(), renders + 1);
    EXPECT_EQ(left->getContentSize(), Size(300, 40));

    RefPtr<Label> missing = Label::create("x", "NoSuchFont.ttf", 20, Size(60, 40), TextHAlignment::Center);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->hasFont());
    EXPECT_EQ(missing->getContentSize(), Size(60, 40));
    // No pixels are checked here: drawing a label without a font just has to get through a frame.
    renderFrame(missing);
}

TEST_F(RenderPixels, RenderTargetPictureShowsUpright) {
    RefPtr<RenderTarget> target = RenderTarget::create(64, 64);
    ASSERT_TRUE(target);
    RefPtr<Sprite> picture =
        Sprite::createWithTexture(twoToneTexture(64, 64, Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)));
    // Anchored at its corner, the 64 x 64 picture fills the target exactly from (0, 0).
    picture->setAnchorPoint(Vec2(0, 0));
    // Drawn outside any frame, as scene set-up does.
    target->beginWithClear(1, 1, 1, 1);
    picture->visit(renderer(), AffineTransform::identity());
    target->end();
    std::vector<uint8_t> px;
    ASSERT_TRUE(target->readPixels(px));
    EXPECT_EQ(px[0], 255) << "top row red";
    // The blue channel tells the red picture from the white clear colour, whose red is 255 as
    // well.
    EXPECT_EQ(px[2], 0);
    // Centred on (100, 100), the 64 px target spans y 68..132, so y 120 samples its upper half and
    // y 80 its lower half.
    target->setPosition(100, 100);
    renderFrame(target);
    EXPECT_TRUE(pixelNear(100, 120, Color4B(255, 0, 0, 255))) << "red half on top";
    EXPECT_TRUE(pixelNear(100, 80, Color4B(0, 0, 255, 255))) << "blue half below";
}

TEST_F(RenderPixels, PrimitiveLinesUseThePenColour) {
    DrawPrimitives::setColor(Color4B(255, 255, 255, 255));
    DrawPrimitives::setLineWidth(1);
    renderer().beginFrame();
    // Pixel row 50 has its centre at y 50.5, so a one pixel wide line there lights row 50 and
    // leaves row 52 black.
    DrawPrimitives::drawLine(renderer(), AffineTransform::identity(), Vec2(10, 50.5f), Vec2(200, 50.5f));
    AffineTransform moved = AffineTransform::identity();
    moved.tx = 100;
    moved.ty = 100;
    const Vec2 seg[] = {{0, 0.5f}, {50, 0.5f}};
    // The pen changes after the first line was issued, and that line must still come out white.
    // The translation puts the second one at x 100..150, y 100.5.
    DrawPrimitives::setColor(Color4B(255, 0, 0, 255));
    DrawPrimitives::drawLines(renderer(), moved, seg, 2);
    renderer().endFrame();
    // The pen is static state shared by every user of DrawPrimitives, so it is reset before the
    // next test draws.
    DrawPrimitives::reset();
    EXPECT_EQ(drawCalls(), 2u);
    EXPECT_TRUE(pixelNear(100, 50, Color4B(255, 255, 255, 255), 20));
    EXPECT_TRUE(pixelNear(100, 52, kBlack));
    EXPECT_TRUE(pixelNear(120, 100, Color4B(255, 0, 0, 255), 20));
}
