// The renderer notes each draw state the driver compiles for, and a warm-up draws them ahead:
// what the frames then meet is not cold.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

class DrawStates : public ::testing::Test {
protected:
    DrawStates() : device(640, 960), renderer(&device) {}
    ~DrawStates() override {
        AutoreleasePool::current().drain();
        ShaderCache::instance().purge();
    }
    RefPtr<Texture> texture(int w, int h) {
        std::vector<uint8_t> px(size_t(w * h * 4), 255);
        return RefPtr<Texture>(Texture::createWithData(px.data(), w, h, true));
    }
    // Flushing after each quad makes it a draw of its own. Without it, equal neighbours would
    // merge and the repeated state in the tests would never reach the device twice.
    void drawOne(Texture* t, const BlendFunc& blend) {
        Quad q;
        renderer.drawQuads(t, nullptr, blend, &q, 1);
        renderer.flush();
    }
    NullRenderDevice device;
    Renderer renderer;
};

// Leaves the other fields at their defaults, so it describes a draw to the screen, not into a
// render target.
DrawState spriteState(bool wide, bool high, BlendFunc blend = blend::premultiplied()) {
    DrawState d;
    d.program = shader::kPositionTextureColor;
    d.blend = blend;
    d.textured = true;
    d.powerOfTwoWide = wide;
    d.powerOfTwoHigh = high;
    return d;
}

}  // namespace

// Eight draws give seven states, numbered in the order first met: 0 square, 1 wide only (128 is a
// power of two, 96 is not), 2 neither, 3 additive, 4 untextured, 5 repeating, 6 into the target.
// Without a warm-up all seven are cold.
TEST_F(DrawStates, EachSamplingSideBlendAndTargetIsAStateOfItsOwn) {
    RefPtr<Texture> square = texture(64, 64), wideOnly = texture(128, 96), neither = texture(30, 20);
    renderer.beginFrame();
    drawOne(square.get(), blend::premultiplied());
    drawOne(square.get(), blend::premultiplied());  // the same state again
    drawOne(wideOnly.get(), blend::premultiplied());
    drawOne(neither.get(), blend::premultiplied());
    drawOne(square.get(), blend::additive());
    drawOne(nullptr, blend::straightAlpha());
    RefPtr<Texture> repeat = texture(64, 64);
    // Same size as the square texture, so the wrap mode is the only difference, and that alone
    // makes a new state.
    repeat->setTexParameters(gl::kLinear, gl::kLinear, gl::kRepeat, gl::kRepeat);
    drawOne(repeat.get(), blend::premultiplied());
    RefPtr<Texture> target = Texture::createEmpty(16, 16);
    unsigned fb = device.createFramebuffer(target->getName());
    ASSERT_TRUE(renderer.pushRenderTarget(fb, 16, 16));
    // Differs from state 0 only in where it draws, which is what intoPicture records.
    drawOne(square.get(), blend::premultiplied());
    renderer.popRenderTarget();
    renderer.endFrame();

    ASSERT_EQ(renderer.drawStatesSeen(), 7u);
    EXPECT_EQ(renderer.coldDrawStates(), 7u);
    EXPECT_TRUE(renderer.drawStateSeen(0).sameAs(spriteState(true, true)));
    EXPECT_TRUE(renderer.drawStateSeen(1).sameAs(spriteState(true, false)));
    EXPECT_TRUE(renderer.drawStateSeen(2).sameAs(spriteState(false, false)));
    EXPECT_TRUE(renderer.drawStateSeen(6).intoPicture);
    EXPECT_STREQ(renderer.drawStateSeen(4).program, shader::kPositionColor);
}

TEST_F(DrawStates, WarmedStatesAreNotColdWhenTheFramesMeetThem) {
    // The third entry repeats the first, so three requests leave two states.
    const DrawState warm[] = {spriteState(true, true), spriteState(true, false), spriteState(true, true)};
    renderer.warmDrawStates(warm, 3);
    EXPECT_EQ(renderer.drawStatesSeen(), 2u) << "a state listed twice is drawn once";
    EXPECT_TRUE(renderer.drawStateWarmed(0));
    EXPECT_EQ(renderer.coldDrawStates(), 0u);
    const size_t warmDraws = device.records().size();
    EXPECT_GE(warmDraws, 2u);
    EXPECT_EQ(device.boundFramebuffer(), 0u) << "drawing goes back to the frame";

    // These need not match the sizes used for warming: 32 by 32 and 64 by 48 fall into the two
    // warmed states by their power-of-two sides alone. 5 by 7 has neither and is the one cold
    // state, at index 2.
    RefPtr<Texture> square = texture(32, 32), wideOnly = texture(64, 48), neither = texture(5, 7);
    renderer.beginFrame();
    // The warm-up draws must not be counted in the frame that follows them.
    EXPECT_EQ(renderer.drawCallsThisFrame(), 0u);
    drawOne(square.get(), blend::premultiplied());
    drawOne(wideOnly.get(), blend::premultiplied());
    EXPECT_EQ(renderer.coldDrawStates(), 0u);
    drawOne(neither.get(), blend::premultiplied());
    renderer.endFrame();
    EXPECT_EQ(renderer.coldDrawStates(), 1u);
    EXPECT_FALSE(renderer.drawStateWarmed(2));

    // Warming again skips what was met, and an unknown program is passed over.
    DrawState unknown = spriteState(false, false);
    unknown.program = "NoSuchProgram";
    const DrawState again[] = {spriteState(false, false), unknown};
    // Emptied first, so that an empty list afterwards proves the second warm-up drew nothing. The
    // state met cold needs no warming any more, and the unknown program is not noted either, so
    // the count stays at three.
    device.clearRecords();
    renderer.warmDrawStates(again, 2);
    EXPECT_TRUE(device.records().empty());
    EXPECT_EQ(renderer.drawStatesSeen(), 3u);
}
