// The tank boss: its two mirrored routes, the hit circle that widens while it turns and moves,
// and the rings, spiral and aimed shots of its two fire phases.
#include <gtest/gtest.h>

#include "boss_fixture.h"
#include "enemies/bosses/BossPatterns.h"
#include "enemies/bosses/ET_BOSS1.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

using boss_test::BossTest;
using eng::Vec2;

namespace {

class TankBossTest : public BossTest {
protected:
    ET_BOSS1* makeTank() {
        ET_BOSS1* tank = ET_BOSS1::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 3000, 10000);
        EXPECT_NE(tank, nullptr);
        return tank;
    }
    // A tank parked at (320, 700) with its route stopped, so only the called pattern runs.
    ET_BOSS1* parkedTank() {
        ET_BOSS1* tank = makeTank();
        tank->stopAllActions();
        tank->setPosition(320, 700);
        return tank;
    }
};

}  // namespace

TEST_F(TankBossTest, ToursBothMirroredRoutesWithLegTimesFromTheNominalWaypoints) {
    ET_BOSS1* tank = makeTank();
    EXPECT_EQ(tank->getPosition(), Vec2(-50, kHeight + 100));
    EXPECT_FLOAT_EQ(tank->moveSpeed(), 240);
    const float legs[4] = {std::hypot(320.0f, 290.0f) / 240, 300.0f / 240, 600.0f / 240, 770.0f / 240};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(tank->legDuration[i], legs[i], 1e-4) << "leg " << i + 1;

    // Each move: turn 2 s, move, rest 5 s. Look at the tank in the middle of each rest.
    // clang-format off
    const Vec2 targets[8] = {{320, 720}, {20, 720}, {620, 720}, {620, -50},
                             {320, 720}, {620, 720}, {20, 720}, {20, -50}};
    // clang-format on
    double elapsed = 0;
    for (int move = 0; move < 8; ++move) {
        const double restMiddle = elapsed + 2 + legs[move % 4] + 2.5;
        runFrames(static_cast<int>(std::lround((restMiddle - elapsed) * 60)));
        elapsed = restMiddle;
        EXPECT_NEAR(tank->getPositionX(), targets[move].x, 0.01) << "move " << move + 1;
        EXPECT_NEAR(tank->getPositionY(), targets[move].y, 0.01) << "move " << move + 1;
        elapsed += 2.5;
        runFrames(150);
    }
    // The route starts over and the tank never leaves by itself.
    runFrames(static_cast<int>((2 + legs[0] + 2.5) * 60));
    EXPECT_NEAR(tank->getPositionX(), 320, 0.01);
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_FALSE(tank->isRemoved());
}

TEST_F(TankBossTest, HitCircleIsWideFromHalfAMoveAfterTheTurnStartsUntilTheMoveEnds) {
    ET_BOSS1* tank = makeTank();
    ASSERT_EQ(tank->hitShape()->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(tank->hitRadius(), ET_BOSS1::kSmallRadius);
    // (seconds since the route started, radius from then on) for the first two moves.
    const double d1 = tank->legDuration[0], d2 = tank->legDuration[1];
    const struct {
        double at;
        float radius;
    } expected[] = {
        {0.5 * d1, ET_BOSS1::kWideRadius},
        {2 + d1, ET_BOSS1::kSmallRadius},
        {2 + d1 + 5 + 0.5 * d2, ET_BOSS1::kWideRadius},
        {2 + d1 + 5 + 2 + d2, ET_BOSS1::kSmallRadius},
    };
    std::vector<double> changes;
    float radius = tank->hitRadius();
    for (int frame = 1; frame <= 60 * 17; ++frame) {
        runFrames(1);
        if (tank->hitRadius() != radius) {
            radius = tank->hitRadius();
            changes.push_back(frame * static_cast<double>(kFrame));
            EXPECT_FLOAT_EQ(radius, expected[std::min<size_t>(changes.size(), 4) - 1].radius);
        }
    }
    ASSERT_EQ(changes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(changes[i], expected[i].at, 2.5 * kFrame) << "change " << i;
}

TEST_F(TankBossTest, AfterAMoveFiveRingsAndFiveAimedShotsThenAFifteenRingSpiral) {
    placeFighter(Vec2(320, 100));
    ET_BOSS1* tank = parkedTank();
    tank->startFire();
    EXPECT_FLOAT_EQ(tank->hitRadius(), ET_BOSS1::kSmallRadius);
    // (time, rings of EnemyProjectile2, bullets of the spiral, aimed shots)
    const struct {
        double at;
        int rings, spiral, aimed;
    } samples[] = {
        {0.1, 0, 0, 0},  {0.3, 8, 0, 1},    {1.1, 40, 0, 5},   {1.9, 40, 0, 5},
        {2.1, 40, 8, 5}, {4.7, 40, 112, 5}, {4.9, 40, 120, 5}, {7.0, 40, 120, 5},
    };
    double now = 0;
    for (const auto& s : samples) {
        runFrames(static_cast<int>(std::lround((s.at - now) * 60)));
        now = s.at;
        EXPECT_EQ(countEnemyBullets<EnemyProjectile2>(), s.rings) << "at " << s.at;
        EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), s.spiral) << "at " << s.at;
        EXPECT_EQ(countEnemyBullets<EnemyProjectile4>(), s.aimed) << "at " << s.at;
    }
    // Rings point right first and go round clockwise; spiral ring k starts at 30 k radians.
    std::vector<double> rings, spiral;
    for (EnemyProjectile* b : bullets()) {
        if (dynamic_cast<EnemyProjectile2*>(b)) rings.push_back(headingOf(b));
        if (dynamic_cast<EnemyProjectile3*>(b)) {
            EXPECT_TRUE(firedFrom(b, Vec2(320, 700)));
            spiral.push_back(headingOf(b));
        }
    }
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(turnBetween(rings[i], -M_PI / 4 * i), 0, 1e-4) << i;
    for (int k = 0; k < 15; ++k)
        for (int i = 0; i < 8; i += 3)
            EXPECT_NEAR(turnBetween(spiral[8 * k + i], 30.0 * k - M_PI / 4 * i), 0, 1e-3) << k << "/" << i;
}

TEST_F(TankBossTest, WhileMovingItFiresTenAimedShotsAndWithoutACraftOnlyCounts) {
    for (bool withCraft : {true, false}) {
        SCOPED_TRACE(withCraft ? "craft" : "no craft");
        if (withCraft) placeFighter(Vec2(100, 100));
        ET_BOSS1* tank = parkedTank();
        tank->startFire2();
        EXPECT_FLOAT_EQ(tank->hitRadius(), ET_BOSS1::kWideRadius);
        EXPECT_EQ(tank->firePhase, 1);
        runFrames(60 * 3);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile4>(), withCraft ? 10 : 0);
        EXPECT_FALSE(tank->isScheduled(boss::kAimedBurstKey));
        EXPECT_EQ(tank->burstCount, 0);
        if (withCraft) {
            const EnemyProjectile* shot = bullets().front();
            EXPECT_NEAR(turnBetween(headingOf(shot), std::atan2(100.0 - 700, 100.0 - 320)), 0, 1e-4);
        }
        tank->removeEnemyAircraftAnimated(false);
        clearEnemyBullets();
        model()->setFighter(nullptr);
    }
}
