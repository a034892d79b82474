// Frame animations played on sprites.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace eng;

namespace {

// Gives each test a 40 x 10 sheet cut into four frames and a sprite showing frame 3. The
// animations use only frames 0 to 2, so seeing 3 means the sprite has its original picture.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> px(size_t{40} * 10 * 4, 255);
        sheet = Texture::createWithData(px.data(), 40, 10, true);
        for (int i = 0; i < 4; ++i) frames.emplace_back(SpriteFrame::create(sheet.get(), Rect(10.0f * i, 0, 10, 10)));
        sprite = Sprite::createWithSpriteFrame(frames[3].get());
    }

    // Index of the frame the sprite shows, or -1.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        return -1;
    }

    // Three frames of 0.1 s make a loop of 0.3 s. A new Animation is built on each call, so the
    // restore flag of one case cannot affect another.
    RefPtr<Animation> animation(unsigned loops, bool restore) {
        RefPtr<Animation> a(
            Animation::createWithSpriteFrames({frames[0].get(), frames[1].get(), frames[2].get()}, 0.1f, loops));
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    // Declared first, so it is built before the renderer that points to it and destroyed after the
    // renderer, texture and sprite.
    NullRenderDevice device;
    Renderer renderer{&device};
    RefPtr<Texture> sheet;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Sprite> sprite;
};

}  // namespace

TEST_F(AnimateTest, ShowsEachFrameForItsDelayThenHoldsOrRestores) {
    // clang-format off
    struct Case { unsigned loops; bool restore; std::vector<int> expected; int atEnd; };
    // clang-format on
    // Sampled every 0.05 s from 0.025 s: two samples per frame.
    const Case cases[] = {
        {1, false, {0, 0, 1, 1, 2, 2}, 2},
        {1, true, {0, 0, 1, 1, 2, 2}, 3},
        {2, false, {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2}, 2},
    };
    for (const Case& c : cases) {
        // An earlier case may have ended on frame 2, so the original is put back before the next
        // action starts.
        sprite->setSpriteFrame(frames[3].get());
        RefPtr<Animate> animate(Animate::create(animation(c.loops, c.restore).get()));
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f * c.loops);
        animate->startWithTarget(sprite.get());
        std::vector<int> seen;
        animate->step(0.025f);  // samples fall mid-way through each half frame
        // Each pass records first and steps afterwards, so samples fall at 0.025, 0.075, 0.125 s
        // and so on; 0.125 is in the second frame. The last step goes past the end, to 0.325 s for
        // one loop or 0.625 s for two, which makes the action done.
        for (size_t i = 0; i < c.expected.size(); ++i) {
            seen.push_back(shown());
            animate->step(0.05f);
        }
        EXPECT_EQ(seen, c.expected) << c.loops << c.restore;
        EXPECT_TRUE(animate->isDone());
        // Being done does not restore anything: even a restoring animation holds its last frame
        // until stop is called.
        EXPECT_EQ(shown(), 2);
        animate->stop();
        EXPECT_EQ(shown(), c.atEnd) << c.loops << c.restore;
    }
}

TEST_F(AnimateTest, EmptyOrMissingFramesAreHarmless) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    RefPtr<Animation> a(Animation::create());
    a->addSpriteFrame(nullptr);
    a->addSpriteFrameWithFile("Images/none-such.png");
    a->addSpriteFrameWithName("none-such.png");
    // Null, a missing file and an unknown name are each skipped instead of being stored as an
    // empty frame.
    EXPECT_EQ(a->getFrameCount(), 0u);
    RefPtr<Animate> animate(Animate::create(a.get()));
    animate->startWithTarget(sprite.get());
    // An animation without frames can still be started and stepped, and the sprite keeps the frame
    // it had.
    animate->step(1);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, KeepsCyclingUnderRepeatForeverAndSpeed) {
    // The laser beam's set-up: frames for ever, inside a speed action that a boost doubles.
    RefPtr<Speed> speed(Speed::create(RepeatForever::create(Animate::create(animation(1, false).get())), 1.0f));
    speed->startWithTarget(sprite.get());
    std::vector<int> seen;
    speed->step(0.025f);
    // Steps of one frame's length, starting 0.025 s in, stay clear of the frame boundaries. Nine
    // samples cover three full rounds.
    for (int i = 0; i < 9; ++i) {
        seen.push_back(shown());
        speed->step(0.1f);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    speed->setSpeed(2.0f);
    // The cycle stands at 0.925 s, which is 0.025 s into a round on frame 0. At double speed 0.1 s
    // counts as 0.2, giving 0.225 s and frame 2.
    speed->step(0.1f);  // two frames on
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(speed->isDone());
}

TEST_F(AnimateTest, RestoringAnimationUnderRepeatKeepsTheFirstOriginal) {
    RefPtr<Repeat> twice(Repeat::create(Animate::create(animation(1, true).get()), 2));
    twice->startWithTarget(sprite.get());
    // Two rounds last 0.6 s; the seventh step takes the total to 0.7 so that rounding cannot leave
    // the action just short of done.
    for (int i = 0; i < 7; ++i) twice->step(0.1f);  // second round starts from frame 2's end
    EXPECT_TRUE(twice->isDone());
    twice->stop();
    EXPECT_EQ(shown(), 3);  // the frame from before the animation, not the last of round one
}
