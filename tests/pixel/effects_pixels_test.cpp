// The effects drawn through GL ES 2: the floor at rest and rippling, the clipped batch, a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "effects/ClipSpriteBatchNode.h"
#include "effects/ParticleExploding.h"
#include "effects/RippleLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "support/PixelTest.h"

using eng::Color4B;
using eng::Vec2;

namespace {

// A 64 x 64 checker of two colours in 32-pixel squares: orientation and motion both show.
const Color4B kLight(200, 160, 80, 255), kDark(40, 90, 220, 255);
// The mission's floor colour, added under the picture as the battle does.
const eng::Color3B kTint(30, 20, 10);

class EffectsPixels : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        char pattern[] = "/tmp/zv-effects-px-XXXXXX";
        root_ = mkdtemp(pattern);
        mkdir((root_ + "/Images").c_str(), 0755);
        std::vector<uint8_t> rgba(size_t{64} * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color4B c = ((x < 32) == (y < 32)) ? kLight : kDark;
                uint8_t* p = &rgba[(static_cast<size_t>(y) * 64 + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        eng::Image::savePng(root_ + "/Images/checker.png", 64, 64, rgba.data());
        std::vector<uint8_t> fire(size_t{32} * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float d = std::hypot(x - 15.5f, y - 15.5f) / 16;
                uint8_t* p = &fire[(static_cast<size_t>(y) * 32 + x) * 4];
                p[0] = 255;
                p[1] = 220;
                p[2] = 160;
                p[3] = static_cast<uint8_t>(d < 1 ? 255 * (1 - d) : 0);
            }
        eng::Image::savePng(root_ + "/Images/fire.png", 32, 32, fire.data());
        previousRoot_ = eng::FileUtils::instance().getAssetRoot();
        eng::FileUtils::instance().setAssetRoot(root_);
    }
    void TearDown() override {
        eng::FileUtils::instance().setAssetRoot(previousRoot_);
        PixelTest::TearDown();
        std::system(("rm -rf " + root_).c_str());
    }

    // A frame the size of the design area, with a floor in it.
    eng::RefPtr<RippleLayer> makeFloor(int w, int h) {
        if (!startContext(w, h, static_cast<float>(w), static_cast<float>(h))) return nullptr;
        eng::RefPtr<RippleLayer> floor(RippleLayer::rippleLayerWithFile("Images/checker.png"));
        if (!floor) return nullptr;
        floor->setBlendFunc(eng::blend::additive());
        floor->setColor(kTint);
        floor->setAnchorPoint(Vec2(0, 0));
        return floor;
    }

    std::vector<uint8_t> frame() { return context().readPixels(); }
    // Pixel of a frame read with readPixels (top row first), (0, 0) at the bottom left.
    Color4B at(const std::vector<uint8_t>& f, int x, int y) const {
        const size_t i = (static_cast<size_t>(frameHeight() - 1 - y) * frameWidth() + x) * 4;
        return Color4B(f[i], f[i + 1], f[i + 2], f[i + 3]);
    }
    static int difference(const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::string root_, previousRoot_;
};

// What a floor pixel shows at rest: the tint plus the picture as the dimmed texture adds it.
Color4B floorAtRest(const Color4B& picture) {
    const float gain = (100.0f / 255) * (100.0f / 255);
    auto ch = [&](uint8_t tint, uint8_t p) { return static_cast<uint8_t>(std::min(255.0f, tint + p * gain + 0.5f)); };
    return Color4B(ch(kTint.r, picture.r), ch(kTint.g, picture.g), ch(kTint.b, picture.b), 255);
}

}  // namespace

TEST_F(EffectsPixels, FloorAtRestShowsThePictureUprightAndTinted) {
    auto floor = makeFloor(320, 480);
    if (!floor) GTEST_SKIP() << "no GL ES 2 context";
    renderFrame(floor.get());
    save("effects_floor_rest");
    // Squares repeat every 64 points from the bottom; the picture's top-left square is light,
    // so the upper-left quarter of each repeat is light when the picture stands upright.
    // clang-format off
    struct Probe { int x, y; Color4B picture; };
    const Probe probes[] = {{10, 40, kLight}, {40, 40, kDark}, {10, 10, kDark}, {40, 10, kLight},
                            {300, 470, kLight}, {170, 230, kDark}, {200, 100, kLight}};
    // clang-format on
    for (const Probe& p : probes) EXPECT_TRUE(pixelNear(p.x, p.y, floorAtRest(p.picture), 4));
    // One colour rectangle and the picture in one call; at rest the highlight would change nothing.
    EXPECT_EQ(drawCalls(), 2u);
}

TEST_F(EffectsPixels, RippleBendsAndBrightensOnlyNearItsCentre) {
    auto floor = makeFloor(640, 1136);
    if (!floor) GTEST_SKIP() << "no GL ES 2 context";
    renderFrame(floor.get());
    const std::vector<uint8_t> rest = frame();

    const Vec2 centre(150, 150);
    floor->addRipple(centre, RIPPLE_TYPE_DEFAULT, 1.5f);
    // First frame: the highlight doubles the picture near the centre, nothing moves yet.
    floor->update(1 / 60.f);
    renderFrame(floor.get());
    const std::vector<uint8_t> lit = frame();
    save("effects_floor_ripple_first");
    const Color4B before = at(rest, 150, 150), after = at(lit, 150, 150);
    EXPECT_NEAR(after.r, std::min(255, 2 * before.r), 6);
    EXPECT_NEAR(after.b, std::min(255, 2 * before.b), 6);

    for (int f = 0; f < 11; ++f) floor->update(1 / 60.f);  // a fifth of a second in
    renderFrame(floor.get());
    const std::vector<uint8_t> moving = frame();
    save("effects_floor_ripple_moving");
    int ring = 0, changed = 0, farChanged = 0, edgeChange = 0;
    for (int y = 0; y < 1136; y += 3)
        for (int x = 0; x < 640; x += 3) {
            const float d = std::hypot(x - centre.x, y - centre.y);
            const int diff = difference(at(rest, x, y), at(moving, x, y));
            if (d > 250 && d < 400) {
                ++ring;
                changed += diff > 30;
            }
            if (d > 540) farChanged += diff > 3;
        }
    // The column of border vertices on the left edge stays where it is (its pixels only take
    // a sliver of the neighbouring column's motion).
    for (int y = 50; y < 250; ++y) edgeChange += difference(at(rest, 0, y), at(moving, 0, y));
    EXPECT_GT(changed, ring / 10) << "the picture should bend inside the ripple's reach";
    EXPECT_EQ(farChanged, 0);
    EXPECT_LT(edgeChange / 200, 8);
}

namespace {

// Four sprites in a column up the screen, each 40 points square.
template <typename Batch>
void addColumn(Batch* batch) {
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(batch->getTexture());
        s->setPosition(Vec2(160, 60.0f + 110.0f * i));
        batch->addChild(s);
    }
}

}  // namespace

TEST_F(EffectsPixels, ClipBatchCutsAtItsRectangle) {
    if (!startContext(640, 960, 320, 480)) GTEST_SKIP() << "no GL ES 2 context";
    eng::RefPtr<eng::Texture> white(solidTexture(40, 40, Color4B(255, 255, 255, 255)));
    eng::TextureCache::instance().addTexture("Images/white.png", white.get());

    eng::RefPtr<eng::SpriteBatch> plain(eng::SpriteBatch::createWithTexture(white.get()));
    addColumn(plain.get());
    renderFrame(plain.get());
    const std::vector<uint8_t> reference = frame();

    eng::RefPtr<ClipSpriteBatchNode> clip(ClipSpriteBatchNode::create("Images/white.png"));
    ASSERT_TRUE(clip);
    addColumn(clip.get());
    clip->clipRect = eng::Rect(0, 0, 320, 480);
    renderFrame(clip.get());
    EXPECT_EQ(frame(), reference);

    clip->clipRect = eng::Rect(0, 0, 320, 0);
    renderFrame(clip.get());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pixelNear(320, 120 + 220 * i, Color4B(0, 0, 0, 255), 0));

    // Two pixels per point: a clip 180 points high ends at pixel row 360.
    clip->clipRect = eng::Rect(0, 0, 320, 180);
    renderFrame(clip.get());
    save("effects_clip_180");
    EXPECT_TRUE(pixelNear(320, 120, Color4B(255, 255, 255, 255), 0));  // sprite at 60
    EXPECT_TRUE(pixelNear(320, 340, Color4B(255, 255, 255, 255), 0));  // sprite at 170, lower part
    EXPECT_TRUE(pixelNear(320, 370, Color4B(0, 0, 0, 255), 0));        // its upper part is cut
    EXPECT_TRUE(pixelNear(320, 560, Color4B(0, 0, 0, 255), 0));        // sprite at 280
}

TEST_F(EffectsPixels, AdditiveBurstBrightensTheFloorBeneath) {
    if (!startContext(320, 480, 320, 480)) GTEST_SKIP() << "no GL ES 2 context";
    eng::RefPtr<eng::Scene> scene(eng::Scene::create());
    eng::Sprite* ground = eng::Sprite::createWithTexture(solidTexture(320, 480, Color4B(60, 60, 90, 255)));
    ground->setAnchorPoint(Vec2(0, 0));
    scene->addChild(ground);
    renderFrame(scene.get());
    const Color4B before = pixel(160, 240);

    ParticleExploding* burst = ParticleExploding::create();
    ASSERT_TRUE(burst);
    burst->setPosition(Vec2(160, 240));
    scene->addChild(burst);
    burst->update(1 / 60.f);
    renderFrame(scene.get());
    save("effects_burst");
    const Color4B after = pixel(160, 240);
    EXPECT_GT(after.r, before.r + 40);
    EXPECT_GT(after.g, before.g + 40);
    EXPECT_GE(after.b, before.b);
}
