// A steady frame of sprites, a batch, layers, a label and lines allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "support/AllocationCounter.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawPrimitives.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

using namespace eng;

// Builds one scene graph on the null device, runs the same frame until it settles, then counts
// allocations over 300 more frames and expects zero. The frame lambda visits the tree between
// beginFrame and endFrame and adds a few lines by hand under a scissor. The draw call count is
// checked too, so a change that breaks batching shows up here as well.
TEST(RenderFrameAllocations, SteadyFramesAllocateNothing) {
    NullRenderDevice device;
    Renderer renderer(&device);
    {
        std::vector<uint8_t> px(size_t{16} * 16 * 4, 255);
        RefPtr<Texture> texture = Texture::createWithData(px.data(), 16, 16, true);
        RefPtr<Node> root = Node::create();
        root->addChild(ColorLayer::create(Color4B(0, 0, 20, 255), 640, 960));
        root->addChild(GradientLayer::create(Color4B(0, 100, 0, 255), Color4B(0, 255, 0, 255), Vec2(0, 1)));
        SpriteBatch* batch = SpriteBatch::createWithTexture(texture, 29);
        for (int i = 0; i < 200; ++i) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setPosition(float(i), float(i * 2));
            s->setRotation(float(i));
            batch->addChild(s, i % 3);
        }
        root->addChild(batch);
        for (int i = 0; i < 20; ++i) root->addChild(Sprite::createWithTexture(texture), i);
        // The repeated point gives the strip a segment of zero length.
        const Vec2 bolt[] = {{0, 0}, {10, 10}, {10, 10}, {20, 0}};
        auto frame = [&] {
            renderer.beginFrame();
            root->visit(renderer, AffineTransform::identity());
            // The lines drawn here are the third draw call expected below.
            renderer.enableScissor(Rect(0, 0, 100, 100));
            DrawPrimitives::drawLines(renderer, AffineTransform::identity(), bolt, 4);
            renderer.disableScissor();
            renderer.endFrame();
        };
        // Warm-up frames stay outside the scope, so storage set up on first use is not counted.
        for (int i = 0; i < 3; ++i) frame();
        AutoreleasePool::current().drain();
        zvtest::AllocationScope scope;
        for (int i = 0; i < 300; ++i) frame();
        EXPECT_EQ(scope.count(), 0u);
        // The two layers share a call; the batch and the loose sprites of its texture another.
        EXPECT_EQ(renderer.drawCallsLastFrame(), 3u);
    }
    // The block above has dropped root and texture; the pool and shared caches are emptied while
    // device and renderer still exist.
    AutoreleasePool::current().drain();
    TextureCache::instance().removeAllTextures();
    ShaderCache::instance().purge();
}
