// The flying bosses and the heavy fighter's turret: waypoint hops, rings and counter-spirals,
// the side streams, the aimed bursts, and the turret that rides along and cannot be hit.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "boss_fixture.h"
#include "enemies/bosses/BossPatterns.h"
#include "enemies/bosses/ET_BOSS3.h"
#include "enemies/bosses/ET_BOSS4.h"
#include "enemies/bosses/ET_BOSS5.h"
#include "enemies/bosses/ET_BOSS5_TURRET.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

using boss_test::BossTest;
using eng::Vec2;

namespace {

// Puts a boss at a known point, starts or awaits its fire, and compares the bullets left behind
// with expected counts, muzzles and headings. Only the waypoint test lets the boss fly by itself.
// Counting works because the fixture's bullets crawl and stay in one shared list, oldest first, so
// a bullet's index tells which volley it belongs to. Tests that go through several bosses remove
// the boss and clear the bullets after each case, because the next case counts from an empty list.
constexpr double kPi = M_PI;

class FlyingBossTest : public BossTest {
protected:
    // Returns null after recording a failure, so callers assert on the result before using it.
    // Stopping the actions keeps the boss at `at`, but a turret riding on it keeps its own timers,
    // and tests that count all bullets must stop those separately.
    template <class Boss>
    static Boss* parked(const Vec2& at = Vec2(320, 600)) {
        Boss* b = Boss::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 5000, 30000);
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->stopAllActions();
        b->setPosition(at);
        return b;
    }
    // Runs frames up to each sample time and checks the count of bullets of class T.
    template <class T>
    void expectCounts(const std::vector<std::pair<double, int>>& samples) {
        // Sample times are seconds since this call, and counts are running totals, so bullets must
        // not be cleared or leave the screen in between. Only the difference to the previous
        // sample is run: from 0.2 to 0.5 is 18 frames. A sample at 0.0 runs no frame and checks
        // what was fired at once.
        double now = 0;
        for (const auto& [at, count] : samples) {
            runFrames(static_cast<int>(std::lround((at - now) * 60)));
            now = at;
            EXPECT_EQ(countEnemyBullets<T>(), count) << "at " << at;
        }
    }
    // Looks only at direct children and returns null for a boss without a turret, so the
    // table-driven tests can call it for every kind.
    static ET_BOSS5_TURRET* turretOf(EnemyAircraft* b) {
        for (eng::Node* child : b->getChildren())
            if (auto* t = dynamic_cast<ET_BOSS5_TURRET*>(child)) return t;
        return nullptr;
    }
};

// One bullet expected in a volley: muzzle offset from the boss and heading in radians.
struct Shot {
    Vec2 muzzle;
    // May lie outside (-pi, pi], such as 1.2 pi; comparisons go through turnBetween, which folds
    // whole turns away.
    double heading;
};

}  // namespace

TEST_F(FlyingBossTest, HopsOnlyBetweenItsFourWaypointsAndNeverLeaves) {
    layer()->setEnemyBulletSpeed(600);  // bullets clear the screen during the long run
    ET_BOSS4* b = ET_BOSS4::enemyAircraftWithInfo(entry({{"pos_x", "20"}, {"speed", "400"}}), 5000, 30000);
    ASSERT_NE(b, nullptr);
    // The entry's speed of 400 and pos_x of 20 have no effect here: the boss flies at 100 and
    // starts in the middle, its picture's height of 304 above the screen.
    EXPECT_FLOAT_EQ(b->moveSpeed(), 100);
    EXPECT_EQ(b->getPosition(), Vec2(320, kHeight + 304));
    const std::set<std::pair<int, int>> waypoints = {{320, 820}, {320, 624}, {100, 624}, {590, 624}};
    std::set<std::pair<int, int>> visited;
    Vec2 last = b->getPosition();
    int still = 0;
    for (int frame = 0; frame < 60 * 150; ++frame) {
        runFrames(1);
        const Vec2 p = b->getPosition();
        // Counts frames in a row without any movement; a single moving frame sets it back to 0.
        still = p == last ? still + 1 : 0;
        last = p;
        // Testing for exactly 30 records each rest once, half a second in, however long the rest
        // goes on.
        if (still == 30) {  // resting after a hop
            // Rounded to whole points so that small float errors in the arrival position don't
            // miss the set lookup.
            const std::pair<int, int> at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
            EXPECT_TRUE(waypoints.count(at)) << p.x << "," << p.y;
            visited.insert(at);
        }
    }
    // One of the four waypoints may go unvisited in the 150 seconds without failing the test.
    EXPECT_GE(visited.size(), 3u);
    EXPECT_EQ(enemies().size(), 1u);
    EXPECT_FALSE(b->isRemoved());
}

TEST_F(FlyingBossTest, StreamVolleysStartFromOppositeHeadingsAndTurnApartOneStepAVolley) {
    struct Case {
        const char* kind;
        std::function<EnemyAircraft*()> make;
        std::function<void(EnemyAircraft*)> volley;
        std::vector<Shot> first, second;  // volleys k = 0 and k = 1
        int bulletsInAll;                 // the whole stream, fired on its own timer
    };
    // Steps of 36 and 18 degrees. The table writes the second volley as multiples of them: 6 * s
    // is 1.2 pi, one step past pi, and 11 * t is 1.1 pi, likewise one step past pi.
    const double s = 0.2 * kPi, t = 0.1 * kPi;
    // clang-format off
    const Case cases[] = {
        {"three", [] { return parked<ET_BOSS3>(); },
         [](EnemyAircraft* b) { static_cast<ET_BOSS3*>(b)->fire3(0); },
         {{{-132, 20}, 0}, {{132, 20}, kPi}},
         {{{-132, 20}, -s}, {{132, 20}, 6 * s}}, 60 * 2},
        {"four", [] { return parked<ET_BOSS4>(); },
         [](EnemyAircraft* b) { static_cast<ET_BOSS4*>(b)->fire3(0); },
         {{{-120, 34}, 0}, {{-120, 34}, -kPi}, {{120, 34}, kPi}, {{120, 34}, 0}},
         {{{-120, 34}, -s}, {{-120, 34}, -6 * s}, {{120, 34}, 6 * s}, {{120, 34}, s}}, 30 * 4},
        {"five", [] { return parked<ET_BOSS5>(); },
         [](EnemyAircraft* b) { static_cast<ET_BOSS5*>(b)->fire3(0); },
         {{{-98, 78}, 0}, {{-98, 78}, -kPi}, {{100, 78}, kPi}, {{100, 78}, 0}},
         {{{-98, 78}, -t}, {{-98, 78}, -11 * t}, {{100, 78}, 11 * t}, {{100, 78}, t}}, 60 * 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyAircraft* b = c.make();
        ASSERT_NE(b, nullptr);
        // The turret's own shots would land in the same bullet list and spoil the totals.
        if (ET_BOSS5_TURRET* turret = turretOf(b)) turret->unscheduleAllTimers();
        // The stream on its own timer stops itself after its volleys.
        b->schedule([&c, b](float) { c.volley(b); }, boss::kStreamsKey, 0.05f);
        // Five seconds outlast the longest stream: 60 volleys at 0.05 s take about three.
        runFrames(60 * 5);
        EXPECT_EQ(static_cast<int>(bullets().size()), c.bulletsInAll);
        EXPECT_FALSE(b->isScheduled(boss::kStreamsKey));
        clearEnemyBullets();
        // Called directly after the stream has ended, two volleys are expected to begin again at
        // the k = 0 headings and then turn by one step.
        c.volley(b);
        c.volley(b);
        std::vector<Shot> expected = c.first;
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        const std::vector<EnemyProjectile*> fired = bullets();
        ASSERT_EQ(fired.size(), expected.size());
        for (size_t i = 0; i < fired.size(); ++i) {
            // Exact equality holds because no frame has run since the volleys, so the bullets are
            // still at their muzzles.
            EXPECT_EQ(fired[i]->getPosition(), Vec2(320, 600) + expected[i].muzzle) << i;
            EXPECT_NEAR(turnBetween(headingOf(fired[i]), expected[i].heading), 0, 1e-4) << i;
            // Both sides are booleans that must differ: "three" must not fire EnemyProjectile2
            // here, and the other two must.
            EXPECT_NE(dynamic_cast<EnemyProjectile2*>(fired[i]) != nullptr, c.kind == std::string("three"));
        }
        // The boss goes before the bullets are cleared, so nothing of this case is left to fire
        // into the next one.
        b->removeEnemyAircraftAnimated(false);
        clearEnemyBullets();
    }
}

TEST_F(FlyingBossTest, RingsThenASpiralTurningTheOtherWay) {
    struct Case {
        const char* kind;
        std::function<EnemyAircraft*()> make;
        std::function<void(EnemyAircraft*)> fire;
        Vec2 muzzle;
        int firstRings;       // rings of the first pattern
        bool firstAreCommon;  // the first pattern fires EnemyProjectile2
        // Turn from one ring to the next, added to headings in radians without conversion: 45 is
        // 45 radians, which folds to about 1.02.
        double firstStep, secondStep;
        double spiralStarts;  // seconds after the rings started
    };
    // clang-format off
    const Case cases[] = {
        {"three", [] { return parked<ET_BOSS3>(); }, [](EnemyAircraft* b) { static_cast<ET_BOSS3*>(b)->fire(0); },
         {0, 54}, 5, true, 0, 30, 2.0},
        {"four", [] { return parked<ET_BOSS4>(); }, [](EnemyAircraft* b) { static_cast<ET_BOSS4*>(b)->fire(0); },
         {0, -106}, 10, false, 45, -45, 2.5},
        {"five", [] { return parked<ET_BOSS5>(); }, [](EnemyAircraft* b) { static_cast<ET_BOSS5*>(b)->fire(0); },
         {0, -96}, 10, false, 45, -45, 2.5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyAircraft* b = c.make();
        ASSERT_NE(b, nullptr);
        if (ET_BOSS5_TURRET* turret = turretOf(b)) turret->unscheduleAllTimers();
        // As startFire schedules the rings.
        b->schedule([&c, b](float) { c.fire(b); }, boss::kRingsKey, 0.2f);
        // Stops 0.1 s before the spiral is due, when only the first pattern's rings may exist; the
        // 12 frames after it straddle the start and must add exactly one ring of eight.
        runFrames(static_cast<int>(std::lround((c.spiralStarts - 0.1) * 60)));
        EXPECT_EQ(static_cast<int>(bullets().size()), 8 * c.firstRings);
        runFrames(12);
        EXPECT_EQ(static_cast<int>(bullets().size()), 8 * c.firstRings + 8);
        runFrames(60 * 3);
        const std::vector<EnemyProjectile*> fired = bullets();
        ASSERT_EQ(static_cast<int>(fired.size()), 8 * (c.firstRings + 10));
        EXPECT_FALSE(b->isScheduled(boss::kRingsKey));
        EXPECT_FALSE(b->isScheduled(boss::kSpiralKey));
        for (size_t i = 0; i < fired.size(); ++i) {
            // The ring count k starts again at 0 with the spiral. For "three", bullet 43 is in
            // ring 5, so k is 0 and its expected heading is -3 * pi / 4.
            const int ring = static_cast<int>(i / 8), k = ring < c.firstRings ? ring : ring - c.firstRings;
            const double step = ring < c.firstRings ? c.firstStep : c.secondStep;
            const bool common = ring < c.firstRings && c.firstAreCommon;
            EXPECT_EQ(dynamic_cast<EnemyProjectile2*>(fired[i]) != nullptr, common) << i;
            // The oldest bullets have drifted for seconds by now, so the muzzle is checked with
            // firedFrom's tolerance instead of exactly.
            EXPECT_TRUE(firedFrom(fired[i], Vec2(320, 600) + c.muzzle)) << i;
            EXPECT_NEAR(turnBetween(headingOf(fired[i]), step * k - kPi / 4 * static_cast<double>(i % 8)), 0, 2e-3)
                << i;
        }
        b->removeEnemyAircraftAnimated(false);
        clearEnemyBullets();
    }
}

TEST_F(FlyingBossTest, AimedBurstsFromUnderTheWings) {
    struct Case {
        const char* kind;
        std::function<EnemyAircraft*()> make;
        std::function<void(EnemyAircraft*)> start;
        Vec2 leftMuzzle;
        std::vector<std::pair<double, int>> counts;  // aimed bullets fired by then
    };
    // Three and four: six pairs 0.15 s apart. Four and five: five pairs 0.15 s apart, then after
    // 0.3 s two more bursts of five, 0.1 s apart.
    const std::vector<std::pair<double, int>> bursts = {{0.0, 2},   {0.2, 4},   {0.5, 8},   {0.65, 10},
                                                        {0.85, 10}, {0.95, 12}, {1.35, 20}, {1.55, 20},
                                                        {1.65, 22}, {2.05, 30}, {3.0, 30}};
    // clang-format off
    const Case cases[] = {
        {"three", [] { return parked<ET_BOSS3>(); }, [](EnemyAircraft* b) { static_cast<ET_BOSS3*>(b)->startFire2(); },
         {-90, -50}, {{0.0, 2}, {0.2, 4}, {0.5, 8}, {0.8, 12}, {1.5, 12}}},
        {"four", [] { return parked<ET_BOSS4>(); }, [](EnemyAircraft* b) { static_cast<ET_BOSS4*>(b)->startFire2(); },
         {-50, -110}, bursts},
        {"five", [] { return parked<ET_BOSS5>(); }, [](EnemyAircraft* b) { static_cast<ET_BOSS5*>(b)->startFire2(); },
         {-50, -110}, bursts},
    };
    // clang-format on
    placeFighter(Vec2(320, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyAircraft* b = c.make();
        ASSERT_NE(b, nullptr);
        if (ET_BOSS5_TURRET* turret = turretOf(b)) turret->unscheduleAllTimers();
        c.start(b);
        ASSERT_EQ(bullets().size(), 2u);
        EXPECT_EQ(bullets()[0]->getPosition(), Vec2(320, 600) + c.leftMuzzle);
        EXPECT_EQ(bullets()[1]->getPosition(), Vec2(320 - c.leftMuzzle.x, 600 + c.leftMuzzle.y));
        // The line from the left muzzle to the craft at (320, 100). For "three" the muzzle is at
        // (230, 550), so the heading is atan2(-450, 90), about -79 degrees.
        EXPECT_NEAR(turnBetween(headingOf(bullets()[0]), std::atan2(100.0 - 600 - c.leftMuzzle.y, -c.leftMuzzle.x)), 0,
                    1e-4);
        expectCounts<EnemyProjectile4>(c.counts);
        EXPECT_FALSE(b->isScheduled(boss::kAimedBurstKey));
        b->removeEnemyAircraftAnimated(false);
        clearEnemyBullets();
    }
}

TEST_F(FlyingBossTest, WithoutACraftTheBurstsFireNothingButStillEnd) {
    ET_BOSS4* b = parked<ET_BOSS4>();
    ASSERT_NE(b, nullptr);
    b->startFire2();
    runFrames(60 * 3);
    EXPECT_EQ(bullets().size(), 0u);
    // The rounds are counted even when there is nothing to aim at; otherwise the timer would have
    // no end to reach.
    EXPECT_EQ(b->burstRound, 3);
    EXPECT_FALSE(b->isScheduled(boss::kAimedBurstKey));
}

TEST_F(FlyingBossTest, TurretRidesOnTheBackAimsAndFiresFiveShotBurstsOnlyOnScreen) {
    Fighter* craft = placeFighter(Vec2(320, 100));
    ET_BOSS5* b = parked<ET_BOSS5>(Vec2(320, kHeight + 400));
    ASSERT_NE(b, nullptr);
    ET_BOSS5_TURRET* turret = turretOf(b);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->getWorldPosition(), Vec2(320, kHeight + 400 + 96));
    EXPECT_TRUE(turret->hasNoContact());
    EXPECT_EQ(enemies().size(), 1u);  // only the boss can be hit
    EXPECT_EQ(turret->fireInterval(), 3.0f);

    runFrames(120);  // above the screen: it aims but holds fire
    EXPECT_EQ(bullets().size(), 0u);
    EXPECT_NEAR(turret->getRotation(), 0, 1e-3);  // the craft straight below
    // Level with the turret, whose height is the boss's plus 96, so the barrel has to turn a full
    // quarter within one frame.
    craft->setPosition(620, kHeight + 496);
    runFrames(1);
    EXPECT_NEAR(turret->getRotation(), -90, 1e-3);  // to the right
    craft->setPosition(320, 100);

    b->setPosition(320, 600);  // turret at (320, 696)
    // Times count from the move onto the screen. Five shots leave by 1.6 s, then there is a pause,
    // and the sixth comes between 2.9 and 3.4 s, in line with the interval of 3.
    expectCounts<EnemyProjectile2>({{0.25, 0}, {0.35, 1}, {1.45, 4}, {1.6, 5}, {2.9, 5}, {3.4, 6}, {4.7, 10}});
    EXPECT_TRUE(firedFrom(bullets().front(), Vec2(320, 696 - 24)));  // the end of the barrel
    EXPECT_NEAR(bullets().front()->getPositionX(), 320, 1e-3);

    b->setPosition(320, kHeight + 400);
    clearEnemyBullets();
    // Four seconds is longer than the fire interval, so a burst would have shown up.
    runFrames(60 * 4);
    EXPECT_EQ(bullets().size(), 0u);

    // It goes with its boss.
    eng::RefPtr<ET_BOSS5_TURRET> keep(turret);
    // Back on the screen, so that the silence afterwards comes from the boss's removal and not
    // from the turret being out of view.
    b->setPosition(320, 600);
    b->removeEnemyAircraftAnimated(true);
    // The turret can still be asked after the removal because `keep` holds a reference to it.
    EXPECT_FALSE(turret->isScheduled(EnemyAircraft::kLogicKey));
    EXPECT_FALSE(turret->isRunning());
    runFrames(60 * 4);
    EXPECT_EQ(bullets().size(), 0u);
}
