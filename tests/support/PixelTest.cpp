/*
 * Builds the offscreen drawing stack the pixel tests run on and reads results back from its
 * framebuffer. startContext() makes the context, the device over its framebuffer and the renderer
 * over the device, then gives the renderer the viewport the SceneManager computed. stopContext()
 * undoes this in reverse and also empties the engine's shared caches, so no GL object outlives the
 * context it belongs to.
 */
#include "PixelTest.h"

#include <cstdlib>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace eng;

void PixelTest::SetUp() {
    if (!startContext(320, 480, 320, 480)) GTEST_SKIP() << "no EGL surfaceless GL ES 2 context";
}

void PixelTest::TearDown() { stopContext(); }

bool PixelTest::startContext(int frameWidth, int frameHeight, float designWidth, float designHeight) {
    // A test may call this again after SetUp, so the earlier context and everything cached in it
    // go first.
    stopContext();
    std::string error;
    context_ = OffscreenContext::create(frameWidth, frameHeight, &error);
    if (!context_) return false;
    device_ = std::make_unique<GLES2RenderDevice>(context_->framebuffer(), frameWidth, frameHeight);
    renderer_ = std::make_unique<Renderer>(device_.get());
    SceneManager& sm = SceneManager::instance();
    sm.setFrameSize(float(frameWidth), float(frameHeight));
    sm.setDesignResolutionSize(designWidth, designHeight, ResolutionPolicy::NoBorder);
    // With the no-border policy the viewport can be larger than the frame: 320 x 480 in a 300 x
    // 480 frame gives x -10 and width 320.
    Rect vp = sm.getViewportRect();
    renderer_->setProjection(Size(designWidth, designHeight),
                             IntRect{int(vp.origin.x), int(vp.origin.y), int(vp.size.width), int(vp.size.height)});
    return true;
}

void PixelTest::stopContext() {
    // Objects holding GL names go while their context is still current.
    AutoreleasePool::current().drain();
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
    ShaderCache::instance().purge();
    if (context_) context_->makeCurrent();
    // Reverse order of creation: the renderer holds a pointer to the device, and the device draws
    // into the context's framebuffer.
    renderer_.reset();
    device_.reset();
    context_.reset();
}

void PixelTest::renderFrame(Node* root) {
    if (!renderer_) return;
    renderer_->beginFrame();
    // A null root still runs an empty frame.
    if (root) root->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

Color4B PixelTest::pixel(int x, int y) const {
    // Without a context the result is transparent black.
    uint8_t p[4] = {0, 0, 0, 0};
    if (context_) context_->readPixel(x, y, p);
    return Color4B(p[0], p[1], p[2], p[3]);
}

::testing::AssertionResult PixelTest::pixelNear(int x, int y, const Color4B& e, int tolerance) const {
    Color4B p = pixel(x, y);
    // Channels are widened to int, so the difference can go negative before abs.
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(p.r, e.r) || off(p.g, e.g) || off(p.b, e.b) || off(p.a, e.a)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", "
               << int(p.a) << "), expected (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ", " << int(e.a)
               << ") +/- " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

bool PixelTest::save(const std::string& name) const {
    if (!context_) return false;
    const char* dir = std::getenv("ZV_PIXEL_OUT");
    return context_->savePng(std::string(dir && *dir ? dir : "/tmp") + "/" + name + ".png");
}

Texture* PixelTest::solidTexture(int width, int height, const Color4B& c) {
    return twoToneTexture(width, height, c, c);
}

Texture* PixelTest::twoToneTexture(int width, int height, const Color4B& top, const Color4B& bottom) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        // For an odd height the middle row belongs to the bottom colour: with height 5, rows 0 and
        // 1 are top.
        const Color4B& c = y < height / 2 ? top : bottom;  // row 0 is the picture's top
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Premultiplies in int arithmetic and truncates: 200 at alpha 128 gives 200 * 128 /
            // 255 = 100.
            p[0] = uint8_t(c.r * c.a / 255);
            p[1] = uint8_t(c.g * c.a / 255);
            p[2] = uint8_t(c.b * c.a / 255);
            p[3] = c.a;
        }
    }
    return Texture::createWithData(px.data(), width, height, true);
}
