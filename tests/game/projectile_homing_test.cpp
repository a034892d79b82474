// The drones' homing lasers: kick, target choice, hits, retargeting and the way off screen.
#include <gtest/gtest.h>

#include "effects/ParticleHit.h"
#include "effects/ParticleLaserHit.h"
#include "enemies/EnemyAircraft.h"
#include "player/TraceLaser.h"
#include "player/TraceLaserUpgrade.h"
#include "projectile_battle_fixture.h"

using battle_test::BattleTest;
using eng::Vec2;

namespace {

// Follows homing lasers from launch to removal. A laser is kicked for one physics step, coasts for
// 0.1 s, then picks an on-screen enemy and is pulled along by a mouse joint, or heads for
// defaultGoal() when there is none. The tests read its target, joint, body and trail between
// runFrames calls, and use runUntil with a frame limit where the moment of the end is not fixed.
// Body counts and scores are compared with a value taken beforehand, as the world and the model
// carry over between the cases of a loop.
class HomingLaserTest : public BattleTest {
protected:
    // A still enemy worth 100 with a circle hit shape of radius 32.
    eng::RefPtr<EnemyAircraft> enemyAt(const Vec2& at, float hitPoints) {
        return BattleTest::enemyAt(at, hitPoints, 100);
    }
    static bool alive(const EnemyAircraft* e) { return isLiveEnemy(e); }
    // The particle batch holds several effects at once, so children are counted by a type test
    // passed in.
    static size_t countOf(eng::Node* batch, bool (*is)(eng::Node*)) {
        size_t n = 0;
        for (eng::Node* child : batch->getChildren()) n += is(child) ? 1 : 0;
        return n;
    }
};

bool isLaserHit(eng::Node* n) { return dynamic_cast<ParticleLaserHit*>(n) != nullptr; }
bool isBulletHit(eng::Node* n) { return dynamic_cast<ParticleHit*>(n) != nullptr; }

}  // namespace

TEST_F(HomingLaserTest, LaunchMakesSensorBodyKickedForOneStepAndATrail) {
    const int bodiesBefore = bodyCount();
    eng::RefPtr<TraceLaser> laser(TraceLaser::createProjectileAtPostion(Vec2(320, 200), Vec2(18, -30)));
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->damage, 250);
    // The sprite itself is invisible; what the player sees is the blade, drawn at opacity 230.
    EXPECT_EQ(laser->getOpacity(), 0);
    EXPECT_EQ(laser->getParent(), layer());
    EXPECT_TRUE(model()->getProjectileArray().empty());  // in no list
    ASSERT_TRUE(laser->blade);
    EXPECT_FLOAT_EQ(laser->blade->getStroke(), 6);
    EXPECT_EQ(laser->blade->getOpacity(), 230);
    EXPECT_EQ(bodyCount(), bodiesBefore + 1);
    ASSERT_TRUE(laser->traceBody);
    // A sensor reports overlaps but does not push what it touches.
    EXPECT_TRUE(laser->traceBody->GetFixtureList()->IsSensor());
    // Mass of a circle of radius 1/32 m, one point at 32 points to the metre, with density 10:
    // about 0.0307 kg.
    EXPECT_NEAR(laser->traceBody->GetMass(), 10 * b2_pi / 1024, 1e-6);
    // The body starts 10 points below the launch height of 200.
    EXPECT_FLOAT_EQ(laser->traceBody->GetPosition().y * 32, 190);

    runFrames(2);
    // One step of (18, -30) N at 1/60 s on 0.0307 kg, in points per second.
    const b2Vec2 v = laser->traceBody->GetLinearVelocity();
    // 18 / 60 / 0.0307 is about 9.78 m/s, times 32 gives 313. Two frames have run, so a force
    // applied twice would show as double the speed.
    EXPECT_NEAR(v.x * 32, 313, 1.5);
    EXPECT_NEAR(v.y * 32, -521, 1.5);
    EXPECT_EQ(laser->mouseJoint, nullptr);  // coasting until the first 0.1 s are over
    // The trail drains as it goes but stays drawn while the laser flies.
    runFrames(20);
    ASSERT_TRUE(laser->blade);
    EXPECT_EQ(laser->blade->getParent(), layer());
    EXPECT_GT(laser->blade->stripVertexCount(), 0);

    eng::RefPtr<TraceLaserUpgrade> strong(TraceLaserUpgrade::createProjectileAtPostion(Vec2(100, 200), Vec2(0, 0)));
    EXPECT_EQ(strong->damage, 400);
    EXPECT_FLOAT_EQ(strong->blade->getStroke(), 10);
}

TEST_F(HomingLaserTest, DamageAtExactlyTheHitPointsKillsOneMoreLeavesOneWithThreeSparks) {
    // clang-format off
    struct Case { float hitPoints; bool destroyed; float left; };
    // Damage is 250, so these two values sit on either side of the kill limit: 250 - 250 leaves 0,
    // 251 - 250 leaves 1.
    const Case cases[] = {{250, true, 0}, {251, false, 1}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        auto enemy = enemyAt(Vec2(320, 600), c.hitPoints);
        const int scoreBefore = model()->getTotalScore();
        eng::RefPtr<TraceLaser> laser(TraceLaser::createProjectileAtPostion(Vec2(320, 300), Vec2(0, 0)));
        ASSERT_TRUE(runUntil([&] { return laser->getParent() == nullptr; }, 180));
        // The test still holds the laser, so its links to the target, body and joint must be
        // cleared on removal, not left to the destructor.
        EXPECT_EQ(laser->targetSprit, nullptr);
        EXPECT_EQ(laser->traceBody, nullptr);
        EXPECT_EQ(laser->mouseJoint, nullptr);
        EXPECT_FLOAT_EQ(enemy->hitPoints(), c.left);
        EXPECT_EQ(alive(enemy.get()), !c.destroyed);
        EXPECT_EQ(enemy->isRemoved(), c.destroyed);
        eng::Node* sparks = model()->getParticleBatchNode2();
        if (c.destroyed) {
            EXPECT_EQ(model()->getTotalScore(), scoreBefore + 100);
            EXPECT_EQ(countOf(sparks, isLaserHit), 0u);
        } else {
            EXPECT_EQ(model()->getTotalScore(), scoreBefore);
            EXPECT_EQ(countOf(sparks, isLaserHit), 3u);
            EXPECT_EQ(countOf(sparks, isBulletHit), 1u);  // the enemy's own hit flash
            for (eng::Node* child : sparks->getChildren()) {
                if (isLaserHit(child)) {
                    EXPECT_EQ(child->getZOrder(), 1);
                }
            }
            enemy->removeEnemyAircraftAnimated(false);
        }
        runFrames(60);  // let the sparks and the trail finish
    }
}

TEST_F(HomingLaserTest, LostTargetIsReplacedOnceThenTheLaserLeavesOverTheTop) {
    // Far more hit points than one laser's 250 can take, so the enemies go only when the test
    // removes them.
    auto first = enemyAt(Vec2(200, 800), 100000);
    auto second = enemyAt(Vec2(450, 800), 100000);
    auto offScreen = enemyAt(Vec2(320, 1200), 100000);  // never chosen
    eng::RefPtr<TraceLaser> laser(TraceLaser::createProjectileAtPostion(Vec2(320, 100), Vec2(0, 0)));
    // 8 frames are just past the 0.1 s of coasting (6 frames), so the target is chosen and the
    // joint exists.
    runFrames(8);
    ASSERT_TRUE(laser->getTargetSprit());
    EXPECT_NE(laser->getTargetSprit(), offScreen.get());
    ASSERT_TRUE(laser->mouseJoint);
    EnemyAircraft* chosen = laser->getTargetSprit();
    // Either enemy may be picked first; the test follows the laser's choice and does not rely on
    // an order.
    EnemyAircraft* other = chosen == first.get() ? second.get() : first.get();

    chosen->removeEnemyAircraftAnimated(true);  // destroyed by another weapon
    runFrames(1);
    EXPECT_TRUE(laser->retargeted);
    EXPECT_EQ(laser->getTargetSprit(), other);
    EXPECT_EQ(laser->targetPosition, other->getWorldPosition());

    other->removeEnemyAircraftAnimated(true);
    runFrames(1);
    EXPECT_EQ(laser->getTargetSprit(), nullptr);
    // With no enemy left on screen the laser keeps no pointer to the removed one and steers for
    // the fixed goal.
    EXPECT_EQ(laser->targetPosition, TraceLaser::defaultGoal());
    ASSERT_TRUE(runUntil([&] { return laser->getParent() == nullptr; }, 600));
    EXPECT_TRUE(laser->getPosition().distance(TraceLaser::defaultGoal()) < 32);
    EXPECT_TRUE(alive(offScreen.get()));
}

TEST_F(HomingLaserTest, WithoutOnScreenEnemiesItHeadsForTheGoalAndNeverLooksAgain) {
    // clang-format off
    struct Case { const char* name; bool enemyOffScreen; };
    // clang-format on
    for (const Case& c : {Case{"no enemies", false}, Case{"only off-screen enemies", true}}) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<EnemyAircraft> far;
        if (c.enemyOffScreen) far = enemyAt(Vec2(-100, 500), 1000);
        // Taken after the enemy is made, so that only the laser's body can change the count.
        const int bodiesBefore = bodyCount();
        eng::RefPtr<TraceLaser> laser(TraceLaser::createProjectileAtPostion(Vec2(100, 100), Vec2(-18, -30)));
        runFrames(10);
        EXPECT_EQ(laser->getTargetSprit(), nullptr);
        EXPECT_EQ(laser->targetPosition, TraceLaser::defaultGoal());
        // Ten frames have run by now, so the search is already over and this enemy must stay
        // untargeted and unhurt.
        if (far) far->setPosition(320, 500);  // comes on screen after the only look
        ASSERT_TRUE(runUntil([&] { return laser->getParent() == nullptr; }, 600));
        EXPECT_EQ(laser->getTargetSprit(), nullptr);
        EXPECT_EQ(bodyCount(), bodiesBefore);
        if (far) {
            EXPECT_FLOAT_EQ(far->hitPoints(), 1000);
            far->removeEnemyAircraftAnimated(false);
        }
    }
}

// A laser that ended is launched again as a new one: its own body, trail and target, and the
// same flight from the same kick.
TEST_F(HomingLaserTest, RecycledLaserLaunchesAsANewOne) {
    // Records 20 positions, enough to cover the kick, the coasting and the start of the steering.
    auto flight = [this](TraceLaser* laser) {
        std::vector<Vec2> path;
        for (int f = 0; f < 20; ++f) {
            runFrames(1);
            path.push_back(laser->getPosition());
        }
        return path;
    };
    eng::RefPtr<TraceLaser> first(TraceLaser::createProjectileAtPostion(Vec2(320, 200), Vec2(18, -30)));
    ASSERT_TRUE(first);
    const std::vector<Vec2> firstPath = flight(first.get());
    first->retargeted = true;  // what a previous life may leave behind
    first->setScale(2);
    first->removeProjectileAnimated(true);
    EXPECT_FALSE(first->blade);
    EXPECT_FALSE(first->traceBody);
    // Kept only to compare addresses after the reference is given up.
    TraceLaser* released = first.get();
    first = nullptr;
    // Reuse needs the laser to be held by nobody, so references still waiting in the pool have to
    // go as well as the test's own.
    eng::AutoreleasePool::current().drain();

    const int bodiesBefore = bodyCount();
    eng::RefPtr<TraceLaser> again(TraceLaser::createProjectileAtPostion(Vec2(320, 200), Vec2(18, -30)));
    ASSERT_EQ(again.get(), released) << "an ended laser nobody holds is used again";
    EXPECT_FALSE(again->retargeted);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1);
    EXPECT_EQ(again->getOpacity(), 0);
    EXPECT_EQ(again->getParent(), layer());
    ASSERT_TRUE(again->blade);
    // A single point means the trail starts at the new launch and keeps nothing of the first
    // flight.
    EXPECT_EQ(again->blade->getPath().size(), 1u);
    EXPECT_EQ(bodyCount(), bodiesBefore + 1);
    // Compared exactly: with the same start, kick and frame steps, any leftover speed or timer
    // would change the path.
    EXPECT_EQ(flight(again.get()), firstPath);
}
