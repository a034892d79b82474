// Steering by touch: direct and relative targets, the first touch of a set, and the joint that
// drags the craft's body while the border holds it.
#include <gtest/gtest.h>

#include "engine/core/Touch.h"
#include "fighter_fixture.h"

using eng::Vec2;
using player_test::PlayerTest;

namespace {

// Hands sets of touches straight to the scene's handlers and reads back where the mouse joint
// pulls the craft. A began call makes the joint, a moved call only shifts its target, and running
// frames lets the physics bring the craft there. The tests share the craft made in SetUp, the
// model's control mode and the layer's joint, so began has to come before target().
class TouchControlTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        craft_ = makeCraft(Vec2(320, 200), true);
    }
    // One event with a set of fingers at these design points.
    template <typename Handler>
    void touch(Handler handler, std::initializer_list<Vec2> points) {
        // Sized up front because the set keeps pointers into this vector; growing it later would
        // move the touches and leave those pointers dangling.
        std::vector<eng::Touch> fingers(points.size());
        std::vector<eng::Touch*> set;
        int id = 0;
        for (const Vec2& p : points) {
            fingers[id].start(id, p, p);
            set.push_back(&fingers[id]);
            ++id;
        }
        (layer()->*handler)(set);
    }
    void began(std::initializer_list<Vec2> points) { touch(&GameScene::touchesBegan, points); }
    void moved(std::initializer_list<Vec2> points) { touch(&GameScene::touchesMoved, points); }
    // The joint works in physics units of 32 points, so a target of (10, 6.25) reads as (320,
    // 200). It needs an existing joint.
    Vec2 target() const {
        const b2Vec2 t = layer_->drag().joint()->GetTarget();
        return Vec2(t.x * 32, t.y * 32);
    }

    Fighter1* craft_ = nullptr;
};

TEST_F(TouchControlTest, TargetsInBothModes) {
    // clang-format off
    struct Case { bool relative; Vec2 down, move; Vec2 offset, downTarget, moveTarget; };
    // Direct control adds a fixed (0, 30) to the finger. Relative control keeps the distance from
    // finger to craft at touch down: (320, 200) - (100, 50) = (220, 150), so the craft's own place
    // is the first target and a move to (120, 80) gives (340, 230). No frames run here, so the
    // craft is still at its start in the second row.
    const Case cases[] = {
        {false, {320, 100}, {400, 300}, {0, 30}, {320, 130}, {400, 330}},
        {true, {100, 50}, {120, 80}, {220, 150}, {320, 200}, {340, 230}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative ? "relative" : "direct");
        model()->relativeControl = c.relative;
        // Without this the joint of the first row would still be there and the second row would
        // not show that began makes one.
        layer()->removeMouseJoint();
        began({c.down});
        ASSERT_NE(layer()->drag().joint(), nullptr);
        EXPECT_EQ(layer()->drag().offset(), c.offset);
        EXPECT_NEAR(target().distance(c.downTarget), 0, 1e-3f);
        moved({c.move, Vec2(600, 900)});  // the second finger of the set is ignored
        EXPECT_NEAR(target().distance(c.moveTarget), 0, 1e-3f);
    }
    EXPECT_TRUE(craft_->firing);
}

TEST_F(TouchControlTest, JointDragsTheCraftAndHoldsItAfterLift) {
    began({Vec2(320, 100)});
    b2MouseJoint* joint = layer()->drag().joint();
    // A force in proportion to the mass allows the same top acceleration whatever the craft
    // weighs.
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), layer()->craftBody()->GetMass() * 100000);
    EXPECT_EQ(joint->GetBodyA(), layer()->borderBody());
    EXPECT_EQ(joint->GetBodyB(), layer()->craftBody());
    // With the direct offset of 30 the target is (500, 600).
    moved({Vec2(500, 570)});
    runFrames(120);
    EXPECT_LT(craft_->getPosition().distance(Vec2(500, 600)), 2);
    // No lift handling: the joint stays and a new touch continues from there.
    runFrames(60);
    EXPECT_LT(craft_->getPosition().distance(Vec2(500, 600)), 1);
    began({Vec2(100, 100)});
    EXPECT_EQ(layer()->drag().joint(), joint);
}

TEST_F(TouchControlTest, SecondFingerTakesOverInRelativeMode) {
    model()->relativeControl = true;
    began({Vec2(300, 100)});
    moved({Vec2(310, 110)});
    runFrames(90);
    const Vec2 craftAt = craft_->getPosition();
    // A second finger far away recomputes the offset: no jump.
    began({Vec2(50, 800)});
    // The offset from the first finger was (20, 100); kept for this one, it would send the craft
    // towards (70, 900).
    EXPECT_NEAR(target().distance(craftAt), 0, 1e-3f);
    moved({Vec2(60, 790)});
    EXPECT_NEAR(target().distance(craftAt + Vec2(10, -10)), 0, 1e-3f);
}

TEST_F(TouchControlTest, TargetOffTheScreenPressesTheCraftOnTheEdge) {
    began({Vec2(320, 100)});
    // The target lies at y = -570, so the joint goes on pulling while the border stops the craft
    // near the edge.
    moved({Vec2(320, -600)});
    runFrames(180);
    EXPECT_GT(craft_->getPositionY(), 10);
    EXPECT_LT(craft_->getPositionY(), 30);
    moved({Vec2(2000, 300)});
    runFrames(180);
    EXPECT_LT(craft_->getPositionX(), kWidth - 10);
    EXPECT_GT(craft_->getPositionX(), kWidth - 30);
}

TEST_F(TouchControlTest, NoCraftNoNewJointButAnOldOneStillMoves) {
    model()->setFighter(nullptr);
    began({Vec2(320, 100)});
    EXPECT_EQ(layer()->drag().joint(), nullptr);
    moved({Vec2(300, 300)});
    EXPECT_EQ(layer()->drag().joint(), nullptr);

    model()->setFighter(craft_);
    began({Vec2(320, 100)});
    // Only making a joint needs a craft; one that exists still follows the finger, here to (300,
    // 300 + 30).
    model()->setFighter(nullptr);
    moved({Vec2(300, 300)});
    EXPECT_NEAR(target().distance(Vec2(300, 330)), 0, 1e-3f);
    layer()->removeMouseJoint();
    EXPECT_EQ(layer()->drag().joint(), nullptr);
    layer()->removeMouseJoint();
    // An empty set has no first finger to read, and the handler has to get through it.
    began({});
}

}  // namespace
