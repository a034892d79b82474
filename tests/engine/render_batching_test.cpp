// Renderer batching, scissor conversion and render-target switches, on the recording device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

using namespace eng;

namespace {

// The renderer is given the device's address, so the device is declared first: members are built
// in that order and destroyed in reverse.
class NullRendering : public ::testing::Test {
protected:
    NullRendering() : device(640, 960), renderer(&device) {}
    // This body runs before the members are destroyed, so objects held by the pool and the caches
    // are released while the device and renderer still exist.
    ~NullRendering() override {
        AutoreleasePool::current().drain();
        TextureCache::instance().removeAllTextures();
        ShaderCache::instance().purge();
    }
    // Four bytes for each pixel, 256 for the default 8 by 8. The result is a plain pointer, and
    // tests that keep it put it in a RefPtr so that it outlasts the pool.
    Texture* texture(int w = 8, int h = 8) {
        std::vector<uint8_t> px(size_t(w * h * 4), 255);
        return Texture::createWithData(px.data(), w, h, true);
    }
    NullRenderDevice device;
    Renderer renderer;
};

// A unit square with its lower left corner at the given point. Only positions are set, since the
// tests look at counts and draw state, not at colours or texture coordinates.
Quad quadAt(float x, float y) {
    Quad q;
    q.bl.x = x;
    q.bl.y = y;
    q.br.x = x + 1;
    q.br.y = y;
    q.tl.x = x;
    q.tl.y = y + 1;
    q.tr.x = x + 1;
    q.tr.y = y + 1;
    return q;
}

}  // namespace

TEST_F(NullRendering, QuadsShareADrawCallUntilTextureProgramOrBlendChange) {
    RefPtr<Texture> a = texture(), b = texture();
    ShaderProgram* plain = ShaderCache::instance().getProgram(shader::kPositionTexture);
    ASSERT_NE(plain, nullptr);
    // clang-format off
    struct Step { Texture* tex; ShaderProgram* program; BlendFunc blend; };
    // clang-format on
    const BlendFunc normal = blend::premultiplied(), add = blend::additive();
    // clang-format off
    struct Case { const char* name; std::vector<Step> steps; unsigned calls; };
    // Only neighbouring quads merge and nothing is reordered, so textures a, b, a cost three
    // calls, not two. A null program leaves the choice to the renderer, which takes the position,
    // texture and colour one for textured quads; naming the plain program therefore counts as a
    // change.
    const Case cases[] = {
        {"same state", {{a, nullptr, normal}, {a, nullptr, normal}, {a, nullptr, normal}}, 1},
        {"texture change", {{a, nullptr, normal}, {b, nullptr, normal}, {a, nullptr, normal}}, 3},
        {"blend change", {{a, nullptr, normal}, {a, nullptr, add}}, 2},
        {"program change", {{a, nullptr, normal}, {a, plain, normal}}, 2},
        {"untextured run", {{nullptr, nullptr, normal}, {nullptr, nullptr, normal}, {a, nullptr, normal}}, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        renderer.beginFrame();
        Quad q = quadAt(0, 0);
        for (const Step& s : c.steps) renderer.drawQuads(s.tex, s.program, s.blend, &q, 1);
        renderer.endFrame();
        // The renderer's own counter and the device's records are checked against the same number,
        // so a call that is counted but not issued would show. The records must hold just the
        // latest frame for this to work in a loop.
        EXPECT_EQ(renderer.drawCallsLastFrame(), c.calls) << c.name;
        EXPECT_EQ(device.records().size(), c.calls) << c.name;
    }
}

TEST_F(NullRendering, RecordsWhatEachCallDrew) {
    RefPtr<Texture> a = texture();
    renderer.beginFrame();
    // Three quads give 3 * 4 = 12 vertices and, as two triangles each, 3 * 6 = 18 indices.
    std::vector<Quad> quads(3, quadAt(1, 1));
    renderer.drawQuads(a, nullptr, blend::additive(), quads.data(), quads.size());
    Vertex line[2];
    Color4F red(1, 0, 0, 1);
    // The lines cannot join the quads, so the pending quads must be drawn first to keep the order;
    // they are record 0 and the lines record 1.
    renderer.drawGeometry(Primitive::Lines, nullptr, nullptr, blend::straightAlpha(), line, 2, nullptr, 0, &red, 4);
    renderer.endFrame();
    ASSERT_EQ(device.records().size(), 2u);
    const DrawRecord& quadsCall = device.records()[0];
    EXPECT_EQ(quadsCall.primitive, Primitive::Triangles);
    EXPECT_EQ(quadsCall.vertexCount, 12u);
    EXPECT_EQ(quadsCall.indexCount, 18u);
    EXPECT_EQ(quadsCall.texture, a->getName());
    EXPECT_STREQ(quadsCall.programKey, shader::kPositionTextureColor);
    EXPECT_EQ(quadsCall.blend, blend::additive());
    const DrawRecord& lines = device.records()[1];
    EXPECT_EQ(lines.primitive, Primitive::Lines);
    EXPECT_STREQ(lines.programKey, shader::kPositionColor);
    EXPECT_TRUE(lines.hasUniformColor);
    EXPECT_EQ(lines.pointSize, 4.0f);
}

TEST_F(NullRendering, HugeBatchesSplitAtTheIndexLimit) {
    RefPtr<Texture> a = texture();
    // Ten quads over the limit: the first call is full and the second carries the remaining 10 * 4
    // = 40 vertices.
    std::vector<Quad> quads(RenderDevice::kMaxQuadsPerCall + 10, quadAt(0, 0));
    renderer.beginFrame();
    renderer.drawQuads(a, nullptr, blend::premultiplied(), quads.data(), quads.size());
    renderer.endFrame();
    ASSERT_EQ(device.records().size(), 2u);
    EXPECT_EQ(device.records()[0].vertexCount, RenderDevice::kMaxQuadsPerCall * 4);
    EXPECT_EQ(device.records()[1].vertexCount, 40u);
}

// Quads written in place join the pending batch like copied ones: room is cut at the index
// limit, a state change draws what is pending first, and only the quads committed are drawn.
TEST_F(NullRendering, QuadsWrittenInPlaceJoinTheBatchAndSplitLikeCopiedOnes) {
    RefPtr<Texture> a = texture();
    RefPtr<Texture> b = texture();
    const size_t limit = RenderDevice::kMaxQuadsPerCall;
    renderer.beginFrame();
    // The temporary vector is gone once this statement ends, while the quads are drawn only later,
    // so drawQuads has to copy them before it returns.
    renderer.drawQuads(a, nullptr, blend::premultiplied(), std::vector<Quad>(3, quadAt(0, 0)).data(), 3);
    size_t room = 0;
    // Asks for a full call but three places are already used. The caller must respect the room it
    // gets back and not the number it asked for.
    Quad* out = renderer.reserveQuads(a, nullptr, blend::premultiplied(), limit, room);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(room, limit - 3);  // what is left of the call already holding three
    out[0] = quadAt(5, 5);
    // Only committed quads count: 3 copied plus 2 committed makes the 5 * 4 = 20 vertices of the
    // first record, and the rest of the reservation lapses.
    renderer.commitQuads(2);  // fewer than reserved
    // Texture b cannot share the pending call, so that one is drawn first and the full four are
    // free again.
    out = renderer.reserveQuads(b, nullptr, blend::premultiplied(), 4, room);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(room, 4u);
    renderer.commitQuads(4);
    // The texture stays the same but the blend changes, which is enough to start the third call.
    out = renderer.reserveQuads(b, nullptr, blend::additive(), 1, room);
    EXPECT_EQ(room, 1u);
    renderer.commitQuads(1);
    // Asking for nothing gives a null pointer and no room. The records still number three
    // afterwards, so the request adds no draw of its own despite its different state.
    EXPECT_EQ(renderer.reserveQuads(nullptr, nullptr, blend::premultiplied(), 0, room), nullptr);
    EXPECT_EQ(room, 0u);
    renderer.endFrame();
    ASSERT_EQ(device.records().size(), 3u);
    EXPECT_EQ(device.records()[0].vertexCount, 5u * 4);
    EXPECT_EQ(device.records()[0].texture, a->getName());
    EXPECT_EQ(device.records()[1].vertexCount, 4u * 4);
    EXPECT_EQ(device.records()[1].texture, b->getName());
    EXPECT_EQ(device.records()[2].vertexCount, 1u * 4);
    EXPECT_EQ(device.records()[2].blend, blend::additive());
}

TEST_F(NullRendering, ScissorInDesignPointsFollowsTheViewport) {
    // clang-format off
    struct Case { Size design; IntRect viewport; Rect clip; IntRect expected; };
    // A pixel is the viewport origin plus the design coordinate times the scale. In the second
    // case the scale is 1280 / 640 = 2, so y 20 becomes 40 and height 50.5 becomes 101; in the
    // third, x is -100 + 0 * 2 = -100.
    const Case cases[] = {
        // one pixel per point
        {{640, 960}, {0, 0, 640, 960}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        // twice the pixels, no border
        {{640, 960}, {0, 0, 1280, 1920}, {10, 20, 100, 50.5f}, {20, 40, 200, 101}},
        // no-border crop: the design area starts left of the frame
        {{640, 960}, {-100, 0, 1280, 1920}, {0, 0, 640, 960}, {-100, 0, 1280, 1920}},
        // zero height clips everything
        {{640, 960}, {0, 0, 640, 960}, {0, 100, 640, 0}, {0, 100, 640, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Has to come first, because the conversion uses the design size and viewport set here. No
        // frame needs to be open.
        renderer.setProjection(c.design, c.viewport);
        EXPECT_EQ(renderer.designRectToPixels(c.clip), c.expected)
            << c.clip.origin.x << "," << c.clip.origin.y << " " << c.clip.size.width << "x" << c.clip.size.height;
    }
}

TEST_F(NullRendering, ScissorAppliesOnlyToTheCallsInsideIt) {
    RefPtr<Texture> a = texture();
    Quad q = quadAt(0, 0);
    renderer.beginFrame();
    renderer.drawQuads(a, nullptr, blend::premultiplied(), &q, 1);
    // Must draw the pending quad before the clip takes effect; otherwise the first quad would be
    // clipped too. Disabling has the same duty towards the second.
    renderer.enableScissor(Rect(0, 0, 64, 32));
    renderer.drawQuads(a, nullptr, blend::premultiplied(), &q, 1);
    renderer.disableScissor();
    renderer.drawQuads(a, nullptr, blend::premultiplied(), &q, 1);
    renderer.endFrame();
    // Same state throughout, yet the scissor boundaries split the batch.
    ASSERT_EQ(device.records().size(), 3u);
    EXPECT_FALSE(device.records()[0].scissor);
    EXPECT_TRUE(device.records()[1].scissor);
    // No projection was set in this test, so the default one is in use and a point equals a pixel.
    EXPECT_EQ(device.records()[1].scissorBox, (IntRect{0, 0, 64, 32}));
    EXPECT_FALSE(device.records()[2].scissor);
}

TEST_F(NullRendering, RenderTargetRedirectsAndRestores) {
    RefPtr<Texture> a = texture();
    Quad q = quadAt(0, 0);
    renderer.setProjection(Size(640, 960), IntRect{0, 0, 640, 960});
    renderer.beginFrame();
    renderer.enableScissor(Rect(0, 0, 10, 10));
    // The target has its own size and the viewport must follow it at once, not at the next draw.
    ASSERT_TRUE(renderer.pushRenderTarget(77, 128, 64));
    EXPECT_EQ(device.viewport(), (IntRect{0, 0, 128, 64}));
    renderer.drawQuads(a, nullptr, blend::premultiplied(), &q, 1);
    // The quad is still pending here and has to be drawn before the switch, or it would land on
    // the screen and the framebuffer checks below would fail.
    renderer.popRenderTarget();
    renderer.drawQuads(a, nullptr, blend::premultiplied(), &q, 1);
    renderer.endFrame();
    ASSERT_EQ(device.records().size(), 2u);
    EXPECT_EQ(device.records()[0].framebuffer, 77u);
    EXPECT_FALSE(device.records()[0].scissor) << "the screen's scissor must not clip the target";
    EXPECT_EQ(device.records()[1].framebuffer, 0u);
    // Scissor and viewport come back through the pop alone; nothing enables or sets them again
    // after it.
    EXPECT_TRUE(device.records()[1].scissor);
    EXPECT_EQ(device.viewport(), (IntRect{0, 0, 640, 960}));
}

TEST_F(NullRendering, BatchOfManySpritesIsOneDrawCall) {
    RefPtr<Texture> a = texture(64, 64);
    // The initial capacity of 29 is well below the hundred sprites added, so the batch has to grow
    // on the way.
    RefPtr<SpriteBatch> batch = SpriteBatch::createWithTexture(a, 29);
    ASSERT_TRUE(batch);
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(a, Rect(0, 0, 8, 8));
        s->setPosition(float(i), float(i));
        batch->addChild(s);
    }
    // One of the hundred is hidden and one nested sprite is added below, so 100 - 1 + 1 = 100
    // quads remain, or 400 vertices.
    batch->getChildren()[5]->setVisible(false);
    Sprite* nested = Sprite::createWithTexture(a, Rect(0, 0, 8, 8));
    // The children are stored under their base type, hence the cast. The nested sprite hangs under
    // a visible child and has to be found by descending, not just by walking the direct children.
    static_cast<Sprite*>(batch->getChildren()[0])->addChild(nested);
    renderer.beginFrame();
    // Visited directly with an identity transform, so no scene is needed around the batch.
    batch->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    ASSERT_EQ(renderer.drawCallsLastFrame(), 1u);
    EXPECT_EQ(device.records()[0].vertexCount, 100u * 4) << "99 visible sprites plus one nested";
    EXPECT_GE(batch->getCapacity(), 100u);
}
