// Flying a path: the Lagrange curve, its action, and the default motion for 1 to 5 points.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "enemies/ActionLagrangeTo.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyPath.h"
#include "projectile_battle_fixture.h"

using battle_test::BattleTest;
using eng::Vec2;

namespace {

void expectNear(const Vec2& got, const Vec2& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
}

class PathMotionTest : public BattleTest {
protected:
    void cachePath(const char* name, std::initializer_list<Vec2> points) {
        EnemyPath* path = EnemyPath::create();
        path->mutablePoints().assign(points);
        model()->getPreloadPaths()[name] = path;
    }
    // An enemy (64 x 48) that flies `path` at `speed` from script x `startX`.
    eng::RefPtr<EnemyAircraft> flyer(const char* path, float speed, float startX, bool shift = false) {
        auto* enemy = new EnemyAircraft();
        EXPECT_TRUE(enemy->initWithFile("Images/enemy.png"));
        enemy->autorelease();
        enemy->enterBattle(layer(), 5);
        enemy->setPathName(path);
        enemy->setMoveSpeed(speed);
        enemy->setStartPosition(Vec2(startX, 0));
        enemy->setShiftPath(shift);
        enemy->methodForParsingPath();
        enemy->defineShape();
        return eng::RefPtr<EnemyAircraft>(enemy);
    }
};

}  // namespace

TEST(LagrangeCurve, PassesItsPointsAtTheirKnotsAndWeighsThemBetween) {
    const Vec2 p[3] = {Vec2(0, 0), Vec2(100, 50), Vec2(40, 300)};
    const float k[3] = {0, 0.5f, 1};
    expectNear(aitkenLagrangeStep2(0, p, k), p[0], 1e-4f);
    expectNear(aitkenLagrangeStep2(0.5f, p, k), p[1], 1e-4f);
    expectNear(aitkenLagrangeStep2(1, p, k), p[2], 1e-4f);
    expectNear(aitkenLagrangeStep2(0.25f, p, k), p[0] * 0.375f + p[1] * 0.75f - p[2] * 0.125f, 1e-4f);
    const float uneven[3] = {0, 0.3f, 1};
    expectNear(aitkenLagrangeStep2(0.3f, p, uneven), p[1], 1e-4f);
}

TEST_F(PathMotionTest, CurvedMoveStartsWhereTheNodeIsAndCopiesFaithfully) {
    const float knots[3] = {0, 0.25f, 1};
    CurveConfig config;
    config.endPosition = Vec2(400, 100);
    config.controlPoint_1 = Vec2(250, 500);
    eng::RefPtr<ActionLagrangeTo> move(ActionLagrangeTo::create(2.0f, config, knots));
    ASSERT_TRUE(move);
    eng::RefPtr<ActionLagrangeTo> copy(move->clone());
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.0f);
    EXPECT_EQ(copy->getQuadPoints().p[1], Vec2(250, 500));
    EXPECT_EQ(copy->getQuadPoints().p[2], Vec2(400, 100));
    EXPECT_FLOAT_EQ(copy->getKnots()[1], 0.25f);

    eng::RefPtr<eng::Node> node(eng::Node::create());
    node->setPosition(50, 50);
    layer()->addChild(node);
    node->runAction(copy.get());
    EXPECT_EQ(copy->getQuadPoints().p[0], Vec2(50, 50));
    runFrames(30, 1.0f / 60);  // half a second: the middle point's knot
    expectNear(node->getPosition(), Vec2(250, 500), 1e-2f);
    runFrames(90, 1.0f / 60);
    expectNear(node->getPosition(), Vec2(400, 100), 1e-3f);
}

TEST_F(PathMotionTest, StraightFallFromAboveTheTopAtTwiceTheFloorSpeed) {
    cachePath("one.xml", {Vec2(10, 10)});
    auto enemy = flyer("one.xml", 999, 200);
    EXPECT_EQ(enemy->getPosition(), Vec2(200, kHeight + 48));
    EXPECT_FLOAT_EQ(enemy->moveSpeed(), 120);  // 2 x tileMapSpeed 60
    // (960 + 48) / 120 = 8.4 s to fall from 48 above the top to 48 below the bottom.
    runFrames(60);
    expectNear(enemy->getPosition(), Vec2(200, kHeight + 48 - (kHeight + 96) / 8.4f), 0.1f);
    runFrames(440);
    EXPECT_TRUE(isLiveEnemy(enemy.get()));
    runFrames(8);
    EXPECT_FALSE(isLiveEnemy(enemy.get()));
    EXPECT_EQ(model()->getTotalScore(), 0);

    for (float x : {0.0f, -5.0f, kWidth, kWidth + 1}) {
        SCOPED_TRACE(x);
        auto off = flyer("one.xml", 100, x);
        EXPECT_FALSE(isLiveEnemy(off.get()));  // leaves at once
        EXPECT_FLOAT_EQ(off->getPositionY(), kHeight + 48);
    }
    auto lost = flyer("never-loaded.xml", 100, 300);  // an unknown path falls straight too
    EXPECT_EQ(lost->getPosition(), Vec2(300, kHeight + 48));
}

TEST_F(PathMotionTest, PathsOfTwoToFivePoints) {
    // d(P0, P1) and the segments' lengths are chosen so that every move lasts whole seconds.
    cachePath("two.xml", {Vec2(100, 900), Vec2(100, 500)});
    cachePath("three.xml", {Vec2(100, 900), Vec2(100, 600), Vec2(400, 600)});
    cachePath("four.xml", {Vec2(100, 800), Vec2(100, 500), Vec2(400, 500), Vec2(600, 100)});
    cachePath("five.xml", {Vec2(50, 900), Vec2(100, 800), Vec2(100, 500), Vec2(500, 500), Vec2(0, 0)});
    struct Case {
        const char* path;
        float speed, startX;
        bool shift;
        Vec2 start;      // where the enemy is placed
        float knotTime;  // when it passes the middle point (0: no curve)
        Vec2 middle;
        float duration;  // when the motion ends
        Vec2 end;
    };
    const Case cases[] = {
        // Always shifted, whatever shiftPath says; 400 points at 200 per second.
        {"two.xml", 200, 50, false, Vec2(150, 900), 0, Vec2(), 2.0f, Vec2(150, 500)},
        // No segment: placed at P0, done at the sequence's next step.
        {"three.xml", 200, 0, false, Vec2(100, 900), 0, Vec2(), 0.0f, Vec2(100, 900)},
        // One segment P0 -> P1 -> P2, knot 300 / 600; P3 is never reached.
        {"four.xml", 300, 0, false, Vec2(100, 800), 1.0f, Vec2(100, 500), 2.0f, Vec2(400, 500)},
        {"four.xml", 300, 20, true, Vec2(120, 800), 1.0f, Vec2(120, 500), 2.0f, Vec2(420, 500)},
        // From P0 along the segment of P1, P2, P3: knot 300 / 700, 700 points at 350 per second.
        {"five.xml", 350, 0, false, Vec2(50, 900), 2.0f * 300 / 700, Vec2(100, 500), 2.0f, Vec2(500, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto enemy = flyer(c.path, c.speed, c.startX, c.shift);
        EXPECT_EQ(enemy->getPosition(), c.start);
        if (std::string(c.path) == "two.xml") {
            EXPECT_TRUE(enemy->shiftsPath());
        }
        float elapsed = 0;
        if (c.knotTime > 0) {
            runFrames(40, c.knotTime / 40);
            elapsed = c.knotTime;
            expectNear(enemy->getPosition(), c.middle, 0.05f);
        }
        const int rest = static_cast<int>((c.duration - elapsed) * 60 + 0.5f);
        runFrames(rest);
        expectNear(enemy->getPosition(), c.end, 0.05f);
        runFrames(2);
        EXPECT_FALSE(isLiveEnemy(enemy.get()));
        EXPECT_FALSE(enemy->isRunning());
    }
    EXPECT_EQ(model()->getTotalScore(), 0);
    EXPECT_EQ(soundsPlayed("Sounds/enemyExpo.wav"), 0);
}

TEST_F(PathMotionTest, EnemyOnItsPathFacesWhereItFlies) {
    cachePath("across.xml", {Vec2(50, 600), Vec2(600, 600)});
    auto enemy = flyer("across.xml", 300, 0);
    enemy->scheduleLogic();
    runFrames(10);
    EXPECT_NEAR(enemy->getRotation(), -90, 1e-3);  // flying right

    cachePath("slope.xml", {Vec2(400, 800), Vec2(100, 500)});
    auto diver = flyer("slope.xml", 300, 0);
    diver->scheduleLogic();
    runFrames(10);
    EXPECT_NEAR(diver->getRotation(), 45, 1e-3);  // down and to the left
}
