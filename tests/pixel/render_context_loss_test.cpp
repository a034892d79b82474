// A lost GL context and the reload after it: a frame drawn with a new context, once the
// reload ran, is the frame drawn before the loss, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ContextReload.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Width and height of the square frame; the pixel arithmetic below relies on one point being one
// pixel.
constexpr int kSize = 128;

const char* kVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() { gl_Position = u_MVPMatrix * a_position; v_texCoord = a_texCoord; }
)";
// Keeps only the red of the picture.
const char* kRedOnly = R"(
precision mediump float;
uniform sampler2D u_texture;
varying mediump vec2 v_texCoord;
void main() { vec4 c = texture2D(u_texture, v_texCoord); gl_FragColor = vec4(c.r, 0.0, 0.0, c.a); }
)";

// Tightly packed RGBA rows, so 16 x 16 pixels take 1024 bytes. Alpha is 255 throughout, which lets
// the tests expect exact colours.
std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

// Holds the context, device and renderer as separate members, so that a test can replace the
// context while the other two live on.
class ContextLoss : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = OffscreenContext::create(kSize, kSize);
        if (!context_) GTEST_SKIP() << "no EGL surfaceless GL ES 2 context";
        device_ = std::make_unique<GLES2RenderDevice>(context_->framebuffer(), kSize, kSize);
        // Set before the scene is built, because the reload must later bring back pixels whose
        // source arrays are gone by then.
        device_->setContextMayBeLost(true);
        renderer_ = std::make_unique<Renderer>(device_.get());
        SceneManager::instance().setFrameSize(kSize, kSize);
        char pattern[] = "/tmp/zv-context-loss-XXXXXX";
        root_ = mkdtemp(pattern);
        mkdir((root_ + "/Images").c_str(), 0755);
        // 16 x 16, left half yellow, right half blue: drawn 64 wide it shows whether it repeats.
        std::vector<uint8_t> halves = solid(16, 16, 250, 220, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x) {
                uint8_t* p = &halves[size_t(y * 16 + x) * 4];
                p[0] = 0;
                p[1] = 60;
                p[2] = 250;
            }
        Image::savePng(root_ + "/Images/halves.png", 16, 16, halves.data());
        previousRoot_ = FileUtils::instance().getAssetRoot();
        FileUtils::instance().setAssetRoot(root_);
    }

    void TearDown() override {
        // TearDown runs after a skipped SetUp too; without a context nothing was set up, and
        // previousRoot_ was never filled in.
        if (!context_) return;
        // The order matters: the scene, the pooled objects and the caches let go of their GL
        // resources while the context still exists. The renderer goes before the device it points
        // to, and the context goes last.
        scene_ = nullptr;
        AutoreleasePool::current().drain();
        TextureCache::instance().removeAllTextures();
        ShaderCache::instance().purge();
        renderer_.reset();
        device_.reset();
        context_.reset();
        FileUtils::instance().setAssetRoot(previousRoot_);
        std::system(("rm -rf " + root_).c_str());
    }

    // Every kind of source a texture can have, a program of its own and a baked target.
    void buildScene() {
        scene_ = Node::create();
        // The rectangle is 64 wide on a picture of 16, so it covers four copies side by side and
        // needs the repeat mode set below. Nearest filtering keeps the two colours exact right up
        // to their border.
        Sprite* tiled = Sprite::create("Images/halves.png", Rect(0, 0, 64, 16));
        ASSERT_NE(tiled, nullptr);
        tiled->getTexture()->setTexParameters(gl::kNearest, gl::kNearest, gl::kRepeat, gl::kRepeat);
        tiled->setAnchorPoint(Vec2(0, 0));
        tiled->setPosition(0, 0);
        scene_->addChild(tiled);

        std::vector<uint8_t> green = solid(16, 16, 0, 200, 0), white = solid(16, 16, 255, 255, 255);
        // The first pixels have no red in them. A reload that brought back these instead of the
        // updated white ones would draw black through the red-only program, where the tests expect
        // full red.
        Texture* changed = Texture::createWithData(green.data(), 16, 16, true);
        ASSERT_TRUE(changed->updateData(white.data(), 16, 16, true));  // as a label's text changes
        Sprite* red = Sprite::createWithTexture(changed);
        RefPtr<ShaderProgram> program(ShaderProgram::createWithSources("redOnly", kVertex, kRedOnly));
        ASSERT_TRUE(program);
        red->setShaderProgram(program.get());
        red->setPosition(24, 40);
        scene_->addChild(red);

        // Drawn once at set-up, like a floor: only the copy kept then can bring it back.
        RenderTarget* baked = RenderTarget::create(32, 32);
        ASSERT_NE(baked, nullptr);
        std::vector<uint8_t> purple = solid(8, 8, 180, 0, 200);
        // The stamp and its pixels are local to this method and are not part of the scene, so
        // later frames cannot draw it into the target again.
        RefPtr<Sprite> stamp(Sprite::createWithTexture(Texture::createWithData(purple.data(), 8, 8, true)));
        stamp->setPosition(8, 24);
        // The clear colour of 0.5 comes out as 128 in the frame, the teal the test looks for.
        baked->beginWithClear(0, 0.5f, 0.5f, 1);
        baked->drawNode(stamp.get());
        baked->end();
        baked->setPosition(90, 90);
        scene_->addChild(baked);
    }

    // Draws the scene and reads it back at once, top row first.
    std::vector<uint8_t> frame() {
        renderer_->beginFrame();
        scene_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
        return context_->readPixels();
    }

    // The old context goes with every name in it; the device and renderer stay, as on a phone.
    void loseContext() {
        // The old context is destroyed before the new one is created, so the two never exist side
        // by side.
        context_.reset();
        context_ = OffscreenContext::create(kSize, kSize);
        ASSERT_TRUE(context_);
        // The device was built with the old context's framebuffer and has to be given the new one
        // before anything is drawn.
        device_->setDefaultFramebuffer(context_->framebuffer());
    }

    Color4B at(const std::vector<uint8_t>& f, int x, int y) const {
        // Turns a y counted from the bottom into a row counted from the top: (4, 8) is row 119, so
        // its pixel starts at byte (119 * 128 + 4) * 4 = 60944.
        const size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + x) * 4;
        return Color4B(f[i], f[i + 1], f[i + 2], f[i + 3]);
    }

    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<GLES2RenderDevice> device_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<Node> scene_;
    std::string root_, previousRoot_;
};

::testing::AssertionResult same(const Color4B& a, const Color4B& b) {
    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) return ::testing::AssertionSuccess();
    // The channels are cast to int because a uint8_t would be printed as a character.
    return ::testing::AssertionFailure() << "(" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
                                         << ") is not (" << int(b.r) << ", " << int(b.g) << ", " << int(b.b) << ", "
                                         << int(b.a) << ")";
}

}  // namespace

TEST_F(ContextLoss, NextFrameAfterTheReloadIsTheFrameBeforeTheLoss) {
    buildScene();
    // An assertion that fails in buildScene leaves only that method, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> before = frame();
    // The picture shows what each resource brings: repeat, the updated pixels through the
    // program of its own, the baked target.
    EXPECT_TRUE(same(at(before, 4, 8), Color4B(250, 220, 0, 255)));
    EXPECT_TRUE(same(at(before, 12, 8), Color4B(0, 60, 250, 255)));
    // 52 is 3 * 16 + 4, the yellow half of the fourth copy, and 60 is 3 * 16 + 12, its blue half.
    EXPECT_TRUE(same(at(before, 52, 8), Color4B(250, 220, 0, 255))) << "the picture repeats";
    EXPECT_TRUE(same(at(before, 60, 8), Color4B(0, 60, 250, 255))) << "the picture repeats";
    EXPECT_TRUE(same(at(before, 24, 40), Color4B(255, 0, 0, 255)));
    // The target's picture (32 x 32 around 90, 90): teal, the stamp 8, 24 from its corner.
    EXPECT_TRUE(same(at(before, 78, 78), Color4B(0, 128, 128, 255)));
    // The target is 32 wide around 90, so its corner is at 74 and the stamp's centre at (82, 98).
    EXPECT_TRUE(same(at(before, 74 + 8, 74 + 24), Color4B(180, 0, 200, 255))) << "the stamp in the target";

    // Counted before the loss, as the measure for what the reload has to make again.
    const ContextReloadReport alive = ContextReload::countLive(*device_);
    EXPECT_TRUE(device_->ownBuffersAlive());
    loseContext();
    EXPECT_FALSE(device_->ownBuffersAlive()) << "a new context holds none of the old names";
    const ContextReloadReport made = ContextReload::run(*device_);
    EXPECT_TRUE(device_->ownBuffersAlive());
    EXPECT_EQ(made.textures, alive.textures);
    EXPECT_GE(made.textures, 4);
    EXPECT_EQ(made.programs, alive.programs);
    // Only the baked target counts; the frame's own framebuffer came with the new context.
    EXPECT_EQ(made.framebuffers, 1);
    EXPECT_EQ(made.failed, 0);

    const std::vector<uint8_t> after = frame();
    // The loop below indexes both frames by the size of one, so a difference in size has to end
    // the test first.
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    // Each step is one pixel of four bytes. Its index gives the column and the row from the top,
    // and the row is turned round because at() counts from the bottom: byte 60944 is pixel 15236,
    // column 4, row 119, so y is 8.
    for (size_t i = 0; i < after.size(); i += 4)
        if (!same(at(after, int(i / 4 % kSize), kSize - 1 - int(i / 4 / kSize)),
                  at(before, int(i / 4 % kSize), kSize - 1 - int(i / 4 / kSize))))
            ++differing;
    EXPECT_EQ(differing, 0u) << "pixels that differ after the reload";
    // A second loss goes the same way.
    loseContext();
    // The first reload must not use up what it restores from, or this one would fail.
    EXPECT_EQ(ContextReload::run(*device_).failed, 0);
    EXPECT_TRUE(frame() == before);
}

TEST_F(ContextLoss, PictureGoneSinceItsLoadComesBackClearAndTheRestDraws) {
    buildScene();
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> before = frame();
    // Removed after the first frame was drawn, so the picture loads normally once and is missing
    // only when the reload looks for it.
    std::remove((root_ + "/Images/halves.png").c_str());
    loseContext();
    const ContextReloadReport made = ContextReload::run(*device_);
    // Only the file's texture fails. The updated texture and the baked target do not depend on
    // that file, and one failure must not stop the reload from restoring them.
    EXPECT_EQ(made.failed, 1);
    const std::vector<uint8_t> after = frame();
    EXPECT_TRUE(same(at(after, 4, 8), Color4B(0, 0, 0, 255))) << "clear over the black frame";
    EXPECT_TRUE(same(at(after, 24, 40), at(before, 24, 40)));
    EXPECT_TRUE(same(at(after, 74 + 8, 74 + 24), at(before, 74 + 8, 74 + 24)));
}
