// The trail on the GPU: a ribbon of the stroke's width along the path, fading toward its tail.
#include "support/PixelTest.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Node.h"

using namespace eng;

class StreakPixels : public PixelTest {};

TEST_F(StreakPixels, RibbonCoversThePathWithItsStrokeAndFadesToTheTail) {
    RefPtr<Texture> white(solidTexture(8, 8, Color4B(255, 255, 255, 255)));
    RefPtr<Node> root(Node::create());
    MotionStreak* trail = MotionStreak::create(1.0f, 5, 64, Color3B(255, 255, 255), white.get());
    root->addChild(trail);
    for (int i = 0; i <= 30; ++i) {
        trail->setPosition(Vec2(160, 100 + 10.0f * i));
        trail->update(1.0f / 60);
    }
    renderFrame(root.get());

    Color4B head = pixel(160, 390), tail = pixel(160, 110);
    EXPECT_GT(head.r, 240);
    EXPECT_GT(tail.r, 90);
    EXPECT_LT(tail.r, head.r - 60);                              // half faded after half the fade time
    EXPECT_TRUE(pixelNear(150, 250, pixel(170, 250), 4));        // even across the stroke
    EXPECT_TRUE(pixelNear(100, 250, Color4B(0, 0, 0, 255), 2));  // beyond the 32-point half width
    EXPECT_TRUE(pixelNear(220, 250, Color4B(0, 0, 0, 255), 2));
}
