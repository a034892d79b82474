// The craft's add-ons: wingman and drone fire rates with and without boost, the drone's trail,
// and the orbiters' circle.
#include <gtest/gtest.h>

#include <cmath>

#include "fighter_fixture.h"
#include "player/DronesExtension.h"
#include "player/OrbitersExtension.h"
#include "player/Projectile2.h"
#include "player/Projectile2Upgrade.h"
#include "player/TraceLaser.h"
#include "player/WingmanExtension.h"

using eng::Vec2;
using player_test::PlayerTest;

namespace {

constexpr float kStep = 0.005f;

class ExtensionTest : public PlayerTest {
protected:
    std::vector<TraceLaser*> homingLasers() {
        std::vector<TraceLaser*> found;
        for (eng::Node* child : layer()->getChildren())
            if (auto* laser = dynamic_cast<TraceLaser*>(child)) found.push_back(laser);
        return found;
    }
    // Frames (from 0) in which the shot list grew, over `frames` frames.
    std::vector<int> volleyFrames(int frames, ShotLog& log) {
        std::vector<int> at;
        for (int i = 0; i < frames; ++i) {
            const size_t before = log.seen.size();
            runFrames(1, kStep);
            log.sample();
            if (log.seen.size() > before) at.push_back(i);
        }
        return at;
    }
};

// A wingman fires on the first frame after fire resumes, then every 0.2 s, or every 0.075 s
// while boost lasts.
TEST_F(ExtensionTest, WingmanFireRateWithAndWithoutBoost) {
    // clang-format off
    struct Case { float boost; int upgraded; std::vector<int> gaps; };
    const Case cases[] = {
        {0, 0, {41, 41, 41, 41}},
        {0.3f, 1, {16, 16, 16, 41}},  // 0.075 s until the boost runs out at 0.3 s, then 0.2 s
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost);
        placeFighter(Vec2(320, 200));
        WingmanExtension* wingman = WingmanExtension::createWithOffset(Vec2(80, -20), 5);
        ASSERT_NE(wingman, nullptr);
        wingman->setUpgraded(c.upgraded);
        runFrames(3, kStep);
        wingman->boostTimer = c.boost;
        wingman->resumeFire();
        ShotLog log;
        const std::vector<int> volleys = volleyFrames(200, log);
        ASSERT_GT(volleys.size(), c.gaps.size());
        EXPECT_EQ(volleys[0], 0);
        for (size_t i = 0; i < c.gaps.size(); ++i) EXPECT_EQ(volleys[i + 1] - volleys[i], c.gaps[i]) << i;
        EXPECT_EQ(log.count<Projectile2Upgrade>() > 0, c.upgraded == 1);
        EXPECT_EQ(log.count<Projectile2>() > 0, c.upgraded == 0);
        for (auto& shot : log.seen) EXPECT_FLOAT_EQ(shot->getRotation(), 5);
        wingman->removeBody();
        wingman->removeFromParent(true);
        model()->setFighter(nullptr);
        for (auto& shot : log.seen) shot->removeProjectileAnimated(false);
    }
}

TEST_F(ExtensionTest, WingmanIsPulledAlongWithTheCraft) {
    Fighter* craft = placeFighter(Vec2(320, 200));
    WingmanExtension* wingman = WingmanExtension::createWithOffset(Vec2(-80, -20), -5);
    ASSERT_NE(wingman, nullptr);
    craft->setPosition(420, 400);
    double nearest = 1e9;
    for (int i = 0; i < 240; ++i) {
        runFrames(1);
        nearest = std::min<double>(nearest, wingman->getPosition().distance(Vec2(340, 380)));
    }
    // An undamped spring: it swings through its new place rather than settling on it.
    EXPECT_LT(nearest, 15);
    wingman->removeBody();
    wingman->removeFromParent(true);
}

// A drone launches a pair each time its timer passes 1 s; boosted it adds a pair between
// 0.25 and 0.5 s into each cycle.
TEST_F(ExtensionTest, DroneLaunchesPairsOnceASecondTwiceWhenBoosted) {
    // clang-format off
    struct Case { float boost; int pairs; };
    // clang-format on
    for (const Case c : {Case{0, 3}, Case{10, 6}}) {
        SCOPED_TRACE(c.boost);
        Fighter* craft = placeFighter(Vec2(320, 200));
        DronesExtension* drone = DronesExtension::createWithFollower(craft, 140, 180);
        ASSERT_NE(drone, nullptr);
        drone->boostTimer = c.boost;
        drone->resumeFire();
        const int before = soundsPlayed("Sounds/missile.wav");
        std::set<TraceLaser*> lasers;
        std::vector<eng::RefPtr<TraceLaser>> keep;
        for (int i = 0; i < 620; ++i) {  // 3.1 s
            runFrames(1, kStep);
            for (TraceLaser* laser : homingLasers())
                if (lasers.insert(laser).second) keep.emplace_back(laser);
        }
        EXPECT_EQ(soundsPlayed("Sounds/missile.wav") - before, c.pairs);
        EXPECT_EQ(static_cast<int>(lasers.size()), 2 * c.pairs);
        drone->stopFire();
        drone->removeFromParent(true);
        for (auto& laser : keep) laser->removeProjectileAnimated(false);
        model()->setFighter(nullptr);
    }
}

TEST_F(ExtensionTest, DroneSilentWhileTheBattleHolds) {
    Fighter* craft = placeFighter(Vec2(320, 200));
    DronesExtension* drone = DronesExtension::createWithFollower(craft, 140, 180);
    drone->resumeFire();
    layer()->setSpawnHoldTime(3);
    runFrames(130);
    EXPECT_EQ(soundsPlayed("Sounds/missile.wav"), 0);
    EXPECT_FALSE(homingLasers().empty());
}

TEST_F(ExtensionTest, DroneTrailsItsFollowerAlongItsPath) {
    Fighter* craft = placeFighter(Vec2(320, 200));
    DronesExtension* drone = DronesExtension::createWithFollower(craft, 140, 180);
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->getPosition(), Vec2(320, 340));
    // A still follower: the drone stays and the trail does not grow.
    const size_t trail = drone->trail.size();
    runFrames(30);
    EXPECT_EQ(drone->getPosition(), Vec2(320, 340));
    EXPECT_EQ(drone->trail.size(), trail);
    EXPECT_NEAR(drone->getRotation(), 30 * 180.0f / 60, 0.01f);
    // Right by 300 points: the drone follows the trail, ending 140 path points behind.
    for (int i = 1; i <= 300; ++i) {
        craft->setPosition(320 + i, 200);
        runFrames(1);
    }
    EXPECT_NEAR(drone->getPositionY(), 200, 0.01f);
    EXPECT_NEAR(drone->getPositionX(), 620 - 140, 1.01f);
    EXPECT_LE(drone->trail.size(), 142u);
}

TEST_F(ExtensionTest, TwoOrbitersHalfAPeriodApartCircleOpposite) {
    Fighter* craft = placeFighter(Vec2(320, 400));
    OrbitersExtension* first = OrbitersExtension::create();
    runFrames(17);
    OrbitersExtension* second = OrbitersExtension::create();
    second->syncOrbitTime(first->orbitTime - 0.5f * first->orbitPeriod);
    for (int i = 0; i < 300; ++i) {
        if (i == 150) craft->setPosition(200, 300);
        runFrames(1);
        const Vec2 c = craft->getPosition();
        ASSERT_NEAR(first->getPosition().distance(c), 80, 0.01f);
        ASSERT_NEAR((first->getPosition() + second->getPosition() - c * 2).length(), 0, 0.2f) << i;
    }
    // Clockwise: a quarter turn after starting to the right it is below the craft.
    OrbitersExtension* third = OrbitersExtension::create();
    runFrames(30);  // 0.5 s
    EXPECT_NEAR(third->getPositionY(), craft->getPositionY() - 80, 0.5f);
    EXPECT_NEAR(third->getPositionX(), craft->getPositionX(), 0.5f);
}

}  // namespace
