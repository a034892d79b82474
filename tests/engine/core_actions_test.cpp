// Actions stepped by the scene manager's frame loop on nodes of a running scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

using namespace eng;

namespace {

// Gives each test a fresh node that is already a child of the running scene, so its actions
// advance as soon as frames are stepped. The tests count 60 frames to the second.
class ActionsTest : public zvtest::SceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the scene used below is its work.
        SceneTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    Node* node = nullptr;
};

}  // namespace

TEST_F(ActionsTest, SequenceRunsInOrderAndCallsBackOnTheExactFrame) {
    // Starts at a value no frame can have, so a call-back that never ran cannot pass for one on
    // time.
    int calledAtFrame = -1;
    int frame = 0;
    node->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(60, 0)),
                                     CallFunc::create([&] { calledAtFrame = frame; }),
                                     MoveBy::create(0.5f, Vec2(0, 30))));
    // Stepping one frame at a time keeps the counter current, so the call-back records the very
    // frame it runs in. After 30 of the 60 frames the move is halfway, at 30.
    for (frame = 1; frame <= 30; ++frame) frames(1);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    for (; frame <= 60; ++frame) frames(1);
    // The call-back belongs to the frame that completes the move, not to the one after, and the
    // position is then exactly the target.
    EXPECT_EQ(calledAtFrame, 60);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    for (; frame <= 90; ++frame) frames(1);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverCarryTimeBetweenRounds) {
    int rounds = 0;
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; })), 3));
    // Three rounds of 0.5 s fill exactly 90 frames. Time dropped between rounds would leave the
    // third one unfinished here.
    frames(90);
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // A call-back at the start of a 1 s round fires once per second without drifting.
    std::vector<int> callFrames;
    int frame = 0;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { callFrames.push_back(frame); }), DelayTime::create(1.0f))));
    for (frame = 1; frame <= 600; ++frame) frames(1);
    // The first call comes as the action starts, and ten more follow at frames 60, 120 and so on
    // up to 600, which makes 11. The loop below starts at index 1 because the first call is not on
    // that grid.
    ASSERT_EQ(callFrames.size(), 11u);
    for (size_t i = 1; i < callFrames.size(); ++i) EXPECT_EQ(callFrames[i], 60 * static_cast<int>(i));
}

TEST_F(ActionsTest, SpeedScalesTimeAndCanChangeWhileRunning) {
    // The reference keeps the action alive after the node has finished with it, so that isDone can
    // still be asked at the end.
    RefPtr<Speed> speed(Speed::create(MoveTo::create(2.0f, Vec2(200, 0)), 2.0f));
    node->runAction(speed);
    frames(30);  // 0.5 s at double speed = 1 s of the move
    EXPECT_NEAR(node->getPositionX(), 100, 1e-2);
    speed->setSpeed(0.5f);
    frames(60);  // 1 s at half speed = 0.5 s of the move
    EXPECT_NEAR(node->getPositionX(), 150, 1e-2);
    // The last 0.5 s of the move takes 1 s at half speed, or 60 frames; the other 60 show that the
    // node stays on the target.
    frames(120);
    EXPECT_EQ(node->getPositionX(), 200);
    EXPECT_TRUE(speed->isDone());
}

TEST(EaseCurves, KnownValues) {
    // One inner action serves all the rows, since the test only evaluates the curves and runs
    // nothing.
    RefPtr<ActionInterval> inner(DelayTime::create(1));
    struct Row {
        const char* name;
        RefPtr<ActionEase> ease;
        float t, expected;
    };
    // The values follow from the formulas: 0.5 cubed is 0.125, the square root of 0.25 is 0.5, and
    // the second half of in-out mirrors the first, 1 - (2 x 0.25)^2 / 2 = 0.875. Sine in at the
    // middle is 1 - cos 45 degrees.
    const std::vector<Row> rows = {
        {"in 2", EaseIn::create(inner, 2), 0.5f, 0.25f},
        {"in 3", EaseIn::create(inner, 3), 0.5f, 0.125f},
        {"out 2", EaseOut::create(inner, 2), 0.25f, 0.5f},
        {"in-out 2, first half", EaseInOut::create(inner, 2), 0.25f, 0.125f},
        {"in-out 2, second half", EaseInOut::create(inner, 2), 0.75f, 0.875f},
        {"in-out 2, middle", EaseInOut::create(inner, 2), 0.5f, 0.5f},
        {"sine in", EaseSineIn::create(inner), 0.5f, 1 - std::sqrt(0.5f)},
        {"sine out", EaseSineOut::create(inner), 0.5f, std::sqrt(0.5f)},
        {"sine in-out", EaseSineInOut::create(inner), 0.25f, 0.5f * (1 - std::sqrt(0.5f))},
        {"sine in-out, end", EaseSineInOut::create(inner), 1.0f, 1.0f},
    };
    for (const Row& r : rows) EXPECT_NEAR(r.ease->ease(r.t), r.expected, 1e-5) << r.name;
}

TEST_F(ActionsTest, EasedMoveEndsExactlyOnTarget) {
    node->runAction(EaseInOut::create(MoveTo::create(1.0f, Vec2(100, 50)), 2.0f));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 12.5f, 0.01f);  // (2 x 0.25)^2 / 2 of the way
    frames(45);
    // Compared without tolerance: the last step has to set the target itself, not a rounded sum of
    // steps.
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(ActionsTest, RotateToTakesTheShortWay) {
    struct Row {
        float from, to, turn;
    };
    // The third number is the signed turn expected. 1620 is four full turns and 180, so only the
    // half turn is made, in the positive direction. The angle is not wrapped: 350 to 10 ends at
    // 370, and 720 to 45 ends at 765.
    const std::vector<Row> rows = {
        {350, 10, 20}, {10, 350, -20}, {0, 270, -90}, {0, 90, 90},
        {720, 45, 45}, {0, 1620, 180}, {-30, 30, 60}, {180, -170, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
        node->setRotation(r.from);
        node->runAction(RotateTo::create(1.0f, r.to));
        frames(30);
        // Checking halfway shows the direction as well as the goal; the first row passes through
        // 360 here.
        EXPECT_NEAR(node->getRotation(), r.from + r.turn / 2, 1e-3);
        frames(30);
        EXPECT_NEAR(node->getRotation(), r.from + r.turn, 1e-3);
    }
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1.0f, 5));  // slices of 0.2 s: hidden, then shown
    // Each slice takes 12 frames, stepped as 3, 6 and 3, so the checks fall in the middle of the
    // hidden and the shown half, well away from the switches.
    for (int slice = 0; slice < 5; ++slice) {
        SCOPED_TRACE(slice);
        frames(3);  // 0.05 s into the slice
        EXPECT_FALSE(node->isVisible());
        frames(6);  // 0.15 s
        EXPECT_TRUE(node->isVisible());
        frames(3);
    }
    EXPECT_TRUE(node->isVisible());

    node->setVisible(true);
    Action* blink = node->runAction(Blink::create(1.0f, 2));
    // Two blinks in 1 s make slices of 0.5 s, so 0.1 s in the node is still hidden.
    frames(6);
    EXPECT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());  // stopping mid-way shows the node again
}

TEST_F(ActionsTest, InstantsAndFades) {
    node->setOpacity(100);
    node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(5, 6)), FadeTo::create(0.5f, 200)));
    // Hide and Place take no time, so a single frame runs both and already gives its time to the
    // fade. That is why 14 more frames make half of it.
    frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    frames(14);  // half of the fade
    // Halfway from 100 to 200, with room for rounding to a whole opacity.
    EXPECT_NEAR(node->getOpacity(), 150, 1);
    frames(15);
    EXPECT_EQ(node->getOpacity(), 200);

    node->runAction(Sequence::create(Show::create(), FadeOut::create(0.25f)));
    frames(15);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeIn::create(0.25f));
    frames(15);
    EXPECT_EQ(node->getOpacity(), 255);

    Node* receivedTarget = nullptr;
    // This form of the call-back is handed the node the action runs on.
    node->runAction(CallFunc::create([&](Node* n) { receivedTarget = n; }));
    frames(1);
    EXPECT_EQ(receivedTarget, node);
}

TEST_F(ActionsTest, CallbackThatStopsItsOwnSequenceEndsItAtOnce) {
    // The call-back changes the node's actions while its own sequence is being stepped. The rest
    // of that sequence must not run any more, yet the move added after the stop has to survive it.
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(MoveTo::create(0.5f, Vec2(0, 100)));
                                     }),
                                     MoveTo::create(0.5f, Vec2(100, 0))));
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0);  // the stopped sequence moved nothing
    EXPECT_EQ(node->getPositionY(), 0);  // the new move starts on the next frame
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 100));
}

TEST_F(ActionsTest, RemoveSelfInsideSequenceAndCloneIndependence) {
    // Held by a reference because the action takes the child out of the scene, and the test still
    // asks for its parent afterwards.
    RefPtr<Node> child(Node::create());
    scene->addChild(child);
    bool after = false;
    child->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    frames(6);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(after);  // clean-up stopped the rest of the sequence
    EXPECT_EQ(scene->getChildrenCount(), 1u);

    Sequence* original = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)));
    Node* twin = Node::create();
    scene->addChild(twin);
    node->runAction(original);
    // An action carries the progress and target of one run, so a second node needs a clone, taken
    // here before any frame has passed.
    twin->runAction(original->clone());
    // The call hands back the same action but leaves it with its first node. Both nodes therefore
    // end at (10, 10), each moved by one sequence only.
    EXPECT_EQ(twin->runAction(original), original);  // running twice is ignored
    frames(60);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(twin->getPosition(), Vec2(10, 10));
}

TEST_F(ActionsTest, MissingPartsAreRefusedOrSkipped) {
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Null entries are dropped, so both the count and the duration come from the one real move.
    Sequence* s = Sequence::create(std::vector<FiniteTimeAction*>{nullptr, MoveBy::create(0.5f, Vec2(10, 0)), nullptr});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getActionCount(), 1u);
    EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
    node->runAction(s);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 10);
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));  // empty: done at once
    frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TaggedActionsAndPausedTargets) {
    Action* move = MoveBy::create(1.0f, Vec2(60, 0));
    move->setTag(7);
    node->runAction(move);
    EXPECT_EQ(node->getActionByTag(7), move);
    node->pauseSchedulerAndActions();
    frames(30);
    // Paused time is not made up later: 30 paused and 30 running frames give 30, not 60.
    EXPECT_EQ(node->getPositionX(), 0);
    node->resumeSchedulerAndActions();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // Stopping leaves the node where the move had brought it.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);

    // A node not yet on stage keeps its actions waiting.
    Node* offstage = Node::create();
    offstage->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    frames(10);
    EXPECT_EQ(offstage->getPositionX(), 0);
    scene->addChild(offstage);
    frames(30);
    EXPECT_EQ(offstage->getPositionX(), 10);
}

// A shot's one-action flight must land where the two-action sequence did, bit for bit and on the
// same step, or replays drift.
TEST_F(ActionsTest, MoveToThenCallMatchesTheSequenceOfBoth) {
    struct Case {
        float duration;
        Vec2 from, to;
        std::vector<float> dts;
    };
    // The first case runs 5 s of steps against a flight of 4.8 s, so it also covers steps after
    // the end. The second has uneven steps, one of them zero, that reach 0.8329 s and stop just
    // short before the last one finishes. The third has no duration at all.
    const std::vector<Case> cases = {
        {4.8f, Vec2(123.4f, 877.1f), Vec2(-311.7f, -92.3f), std::vector<float>(300, 1.0f / 60)},
        {0.83333f, Vec2(5, 5), Vec2(6.1f, 900), {0.016f, 0.017f, 0.4f, 0.0f, 0.3999f, 0.2f}},
        {0, Vec2(1, 2), Vec2(3, 4), {1.0f / 60}},
        // Within the slack of its end: called, not yet done, as the sequence.
        {1e-6f, Vec2(1, 2), Vec2(3, 4), {1e-7f, 1e-7f}},
    };
    // Compares the stored bits, because == on floats would take 0 and -0 for equal.
    auto bitsOf = [](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    };
    Node* twin = Node::create();
    scene->addChild(twin);
    int seqCalls = 0, oneCalls = 0;
    // One object serves all the cases, so anything left over from an earlier flight would show as
    // a difference in a later one.
    RefPtr<MoveToThenCall> one(MoveToThenCall::create(0, Vec2(), [&] { ++oneCalls; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // Stepped by hand and never given to a node to run, so the reference is what keeps it
        // alive through the case.
        RefPtr<Sequence> seq(Sequence::create(MoveTo::create(c.duration, c.to), CallFunc::create([&] { ++seqCalls; })));
        node->setPosition(c.from);
        twin->setPosition(c.from);
        seq->startWithTarget(node);
        one->initWithDuration(c.duration, c.to);  // set up again, as a recycled shot does
        one->startWithTarget(twin);
        for (float dt : c.dts) {
            seq->step(dt);
            one->step(dt);
            // Compared after every step, since a path that differs on the way would matter even if
            // both ended on the same point.
            ASSERT_EQ(bitsOf(node->getPositionX()), bitsOf(twin->getPositionX()));
            ASSERT_EQ(bitsOf(node->getPositionY()), bitsOf(twin->getPositionY()));
            ASSERT_EQ(seqCalls, oneCalls);
            ASSERT_EQ(seq->isDone(), one->isDone());
        }
        seq->stop();
        one->stop();
    }
    // The counts were equal after each step, so this proves that both forms called back exactly
    // once per case.
    EXPECT_EQ(oneCalls, static_cast<int>(cases.size()));
}
