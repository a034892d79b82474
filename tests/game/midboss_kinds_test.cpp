// Mid-bosses and the battleship: hit shapes, the zigzags and their removal, the rings, bursts
// and spirals, and the spinning ship. What each takes from its entry: spawn_kinds_test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bullet_headings.h"
#include "enemies/midbosses/ET_BATTLESHIP.h"
#include "enemies/midbosses/ET_MID_BOSS.h"
#include "enemies/midbosses/ET_MID_BOSS2.h"
#include "ground_fixture.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

using eng::Vec2;
using ground_test::GroundTest;

namespace {

constexpr double kPi = 3.14159265358979323846;

using bullet_test::headingOf;

// How far apart two headings are, radians in [0, pi].
double angleGap(double a, double b) { return std::fabs(bullet_test::turnBetween(a, b)); }

// The tests create one craft, advance the game a frame at a time and note which frames brought new
// bullets, where the shooter was and how the bullets fly. From those records they check rhythm,
// position and pattern. Clearing the bullets after each frame means that whatever is found next
// was fired in that next frame. Headings are compared through angleGap(), so values a full turn
// apart count as equal.
class MidBossTest : public GroundTest {
protected:
    // One frame's new bullets of kind T (the bullets are cleared after each frame).
    struct Volley {
        // Counts from 1 within a single volleys() call, not from the craft's creation, unless the
        // two coincide.
        int frame;
        std::vector<double> angles;  // in order of firing
        Vec2 shooter;
    };
    template <class T>
    std::vector<Volley> volleys(int frames, const eng::Node* shooter) {
        // Frames without a bullet of kind T are left out, so the size of the result is the number
        // of volleys. Clearing removes bullets of other kinds too, and those go unreported. The
        // shooter is read on every frame, so the caller has to hold a reference that outlives its
        // removal from the game.
        std::vector<Volley> out;
        for (int i = 1; i <= frames; ++i) {
            runFrames(1);
            Volley v{i, {}, shooter->getPosition()};
            for (ProjectileBase* b : bulletsOf<T>()) v.angles.push_back(headingOf(b));
            if (!v.angles.empty()) out.push_back(v);
            clearEnemyBullets();
        }
        return out;
    }
    template <class T>
    bool runUntilBullets(int limit) {
        // Stops with the new bullets still in place, unlike volleys(), so a test can read the
        // first volley and must then clear it itself.
        return runUntil([] { return !bulletsOf<T>().empty(); }, limit);
    }
    // Checks a ring of eight whose first bullet flies at `a`, the rest clockwise.
    static void expectRing(const std::vector<double>& angles, double a) {
        // The size check comes first so that the loop cannot read past the end. A failure here
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(angles.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(angleGap(angles[i], a - i * kPi / 4), 0, 1e-3) << "bullet " << i;
    }
};

}  // namespace

TEST_F(MidBossTest, HitShapesAreTheWingPolygonAndTheShipsCircle) {
    eng::RefPtr<ET_MID_BOSS> boss(ET_MID_BOSS::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 0, 100, 1));
    eng::RefPtr<ET_MID_BOSS2> boss2(ET_MID_BOSS2::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 0, 100, 1));
    eng::RefPtr<ET_BATTLESHIP> ship(ET_BATTLESHIP::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 0, 100, 1));
    // With no offset and no rotation, the test points are in the shape's own coordinates.
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    struct Case {
        b2Vec2 p;
        bool wing, ship;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 30}, true, true},     {{0, 45}, false, false},  {{90, 0}, true, false},  {{-90, -20}, false, false},
        {{0.8f, -50}, true, false}, {{0, -43}, true, true},  {{0, -46}, true, false}, {{31, 31}, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The circle's radius is pinned from both sides: (31, 31) is 43.8 from the centre and
        // inside, (0, 45) is outside. The wing shape is not symmetric, as it holds (0.8, -50) but
        // not (0, 45).
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(boss->hitShape()->TestPoint(at, c.p), c.wing);
        EXPECT_EQ(boss2->hitShape()->TestPoint(at, c.p), c.wing);
        EXPECT_EQ(ship->hitShape()->TestPoint(at, c.p), c.ship);
    }
}

TEST_F(MidBossTest, TiltNeverPassesEighteenDegrees) {
    eng::RefPtr<ET_MID_BOSS> boss(ET_MID_BOSS::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 0, 100, 1));
    // Its scripted movement is stopped so that the x set by hand is the one the logic sees.
    boss->stopAllActions();
    // The tilt is 0 in the middle and 18 degrees at either edge, but not in proportion between
    // them: a straight line would give 12.4 at x = 100, where 13.7 is expected.
    const struct { float x, rotation; } cases[] = {{0, -18}, {100, -13.7f}, {320, 0}, {600, 17.28f}, {640, 18}};
    for (const auto& c : cases) {
        boss->setPosition(c.x, 500);
        boss->enemyAircraftLogic(kFrame);
        EXPECT_NEAR(boss->getRotation(), c.rotation, 0.05) << c.x;
    }
}

TEST_F(MidBossTest, FirstMidBossRingsWhileSteppingAndBurstsAfter) {
    // The burst after the step is aimed at the craft; with none on the field it would only count
    // its shots.
    placeCraft(Vec2(320, 100));
    eng::RefPtr<ET_MID_BOSS> boss(ET_MID_BOSS::enemyAircraftWithInfo(entry({{"pos_x", "80"}}), 0, 100, 1));
    // Comes in 220 points lower on the far side, then steps 60 down each time.
    ASSERT_TRUE(runUntilBullets<EnemyProjectile2>(600));
    const Vec2 stepStart = boss->getPosition();
    EXPECT_NEAR(stepStart.x, kWidth - 100, 0.5);
    EXPECT_NEAR(stepStart.y, kHeight + 100 - 220, 0.5);
    expectRing(
        [] {
            std::vector<double> a;
            for (ProjectileBase* b : bulletsOf<EnemyProjectile2>()) a.push_back(headingOf(b));
            return a;
        }(),
        0);
    clearEnemyBullets();

    // The step runs from 100 points off the right edge to 100 off the left and 60 lower, at 120
    // points a second. On a 640-point width that is about 444 points, or 3.7 s.
    const double move = Vec2(100, stepStart.y - 60).distance(stepStart) / 120.0;  // seconds
    // The window ends five frames before the step does, which leaves room for the half-way ring
    // but not for what follows the arrival.
    const auto rings = volleys<EnemyProjectile2>(static_cast<int>(move * 60) - 5, boss.get());
    ASSERT_EQ(rings.size(), 1u);  // the second ring, half way
    EXPECT_NEAR(rings[0].frame * kFrame, move * 0.5, 2 * kFrame);
    EXPECT_NEAR(rings[0].shooter.x, kWidth / 2, 15);
    expectRing(rings[0].angles, 0);

    // The burst after the step: five shots 0.2 s apart, aimed at the craft.
    std::vector<Volley> burst;
    for (int i = 0; i < 600 && burst.size() < 5; ++i) {
        // Running a single frame at a time lets the loop stop at the fifth shot. Each call numbers
        // its frame 1, so the loop counter is written over it to make the gaps measurable: 0.2 s
        // is 12 frames.
        auto v = volleys<EnemyProjectile4>(1, boss.get());
        if (!v.empty()) {
            v[0].frame = i;
            burst.push_back(v[0]);
        }
    }
    ASSERT_EQ(burst.size(), 5u);
    for (size_t i = 1; i < burst.size(); ++i) EXPECT_NEAR(burst[i].frame - burst[i - 1].frame, 12, 1);
    EXPECT_NEAR(burst[0].shooter.y, stepStart.y - 60, 0.5);
}

TEST_F(MidBossTest, SpiralMidBossTurnsEachVolleyThirtyRadians) {
    eng::RefPtr<ET_MID_BOSS> boss(ET_MID_BOSS::enemyAircraftWithInfo(entry({{"pos_x", "80"}}), 1, 100, 1));
    // No craft: the aimed burst counts its shots without firing.
    ASSERT_TRUE(runUntilBullets<EnemyProjectile3>(900));
    EXPECT_EQ(boss->sideDirection, 1);  // from the right side heading left
    std::vector<Volley> spiral;
    // The first ring was fired on the frame where the wait ended, so it is entered by hand as
    // frame 0. The frames volleys() reports then count from it, which puts ring k at 12k.
    spiral.push_back(Volley{0, {}, boss->getPosition()});
    for (ProjectileBase* b : bulletsOf<EnemyProjectile3>()) spiral[0].angles.push_back(headingOf(b));
    clearEnemyBullets();
    // The eighth ring is due at frame 84; running on to 150 shows that no ninth one follows.
    for (const Volley& v : volleys<EnemyProjectile3>(150, boss.get())) spiral.push_back(v);
    ASSERT_EQ(spiral.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(spiral[k].frame, 12 * k, 1);
        // The turn is in radians, not degrees: 30 is four full turns and 4.87 more, and
        // sideDirection gives its sense.
        expectRing(spiral[k].angles, 30.0 * k * boss->sideDirection);
    }
    // The counter is back at zero once the spiral is done, ready for the next round of shots.
    EXPECT_EQ(boss->shotCount, 0);
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
}

TEST_F(MidBossTest, SecondMidBossKeepsToItsSideAndLeavesBelowTheScreen) {
    struct Case {
        const char* posX;
        std::vector<float> stops;  // x of each stop where it fires, from its entry on
    };
    // The second row mirrors the first about x = 320: 0 becomes 640 and 220 becomes 420. After the
    // entry stop the boss swings between two stops in its own half.
    const Case cases[] = {{"80", {320, 0, 220, 0, 220}}, {"240", {320, 640, 420, 640, 420}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posX);
        eng::RefPtr<ET_MID_BOSS2> boss(ET_MID_BOSS2::enemyAircraftWithInfo(entry({{"pos_x", c.posX}}), 0, 100, 1));
        const auto rings = volleys<EnemyProjectile2>(60 * 30, boss.get());
        std::vector<Volley> firsts;
        // A ring more than 60 frames after the start of the last stop opens a new one. The gap is
        // measured from the first ring of a stop, since its five rings all fall within 60 frames.
        for (const Volley& v : rings)
            if (firsts.empty() || v.frame - firsts.back().frame > 60) firsts.push_back(v);
        ASSERT_GE(firsts.size(), c.stops.size());
        EXPECT_NEAR(firsts[0].shooter.y, 0.75f * kHeight + 120, 0.5);
        for (size_t i = 0; i < c.stops.size(); ++i) {
            EXPECT_NEAR(firsts[i].shooter.x, c.stops[i], 0.5) << "stop " << i;
            expectRing(rings[0].angles, 0);
        }
        // Five rings at each stop.
        int atFirstStop = 0;
        for (const Volley& v : rings) atFirstStop += v.frame - firsts[0].frame < 60;
        EXPECT_EQ(atFirstStop, 5);

        // The boss leaves on its own after many more swings, hence the limit of two minutes. Its
        // position can still be read after removal because the RefPtr holds it.
        ASSERT_TRUE(runUntil([&] { return boss->isRemoved(); }, 60 * 120));
        EXPECT_LE(boss->getPosition().y, -60);
        EXPECT_GT(boss->getPosition().y, -130);
        // A craft that leaves unbeaten earns no points.
        EXPECT_EQ(model()->getTotalScore(), 0);
        clearEnemyBullets();
    }
}

TEST_F(MidBossTest, BattleshipSpinsAndFiresItsRingsOnlyOnTheScreen) {
    addPath("ship.xml", {Vec2(0, 1060), Vec2(0, -100)});  // 1160 points at 60 a second
    struct Case {
        int type;
        std::vector<int> frames;  // of the rings, from creation
        std::vector<double> turn;
    };
    // Type 0 fires one ring a second, type 1 three rings 12 frames apart every three seconds, each
    // turned 30 radians further. At frame 60 the ship is still at y = 1000 and no ring is
    // expected; by frame 120 it is down to 940.
    const Case cases[] = {
        {0, {120, 180, 240, 300, 360, 420}, {0, 0, 0, 0, 0, 0}},
        {1, {180, 192, 204, 360, 372, 384}, {0, 30, 60, 0, 30, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        eng::RefPtr<ET_BATTLESHIP> ship(ET_BATTLESHIP::enemyAircraftWithInfo(
            entry({{"pos_x", "160"}, {"path", "ship.xml"}, {"speed", "30"}}), c.type, 300, 700));
        // The entry's speed of 30 comes out doubled as 60 points a second.
        EXPECT_FLOAT_EQ(ship->moveSpeed(), 60);
        // The window closes before the next ring would be due, at frame 480 for type 0 and 540 for
        // type 1.
        const auto rings = volleys<EnemyProjectile3>(430, ship.get());
        ASSERT_EQ(rings.size(), c.frames.size());
        for (size_t i = 0; i < rings.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(rings[i].frame, c.frames[i], 1);
            expectRing(rings[i].angles, c.turn[i]);
        }
        // 540 degrees a second: after 430 frames, 3870 degrees.
        EXPECT_NEAR(std::fmod(ship->getRotation(), 360.0f), std::fmod(430 * 9.0f, 360.0f), 0.5);
        // The whole path takes 1160 / 60 = 19.3 s. About 7.2 s have passed, so 15 more are enough
        // to reach its end, where the ship is removed.
        ASSERT_TRUE(runUntil([&] { return ship->isRemoved(); }, 60 * 15));
        EXPECT_NEAR(ship->getPosition().y, -100, 1);
        EXPECT_EQ(model()->getTotalScore(), 0);
        clearEnemyBullets();
    }
}
