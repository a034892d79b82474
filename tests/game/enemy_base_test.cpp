// The enemy base: facing the flight, the default aimed shot, hit flash, and removal.
#include <gtest/gtest.h>

#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "enemies/EnemyAircraft.h"
#include "player/EnemyProjectile.h"
#include "projectile_battle_fixture.h"

using battle_test::BattleTest;
using eng::Vec2;

namespace {

class EnemyBaseTest : public BattleTest {
protected:
    // The enemies made here have 100 hit points and are worth 300 points. The base version is
    // named in full because this one hides it.
    eng::RefPtr<EnemyAircraft> enemyAt(const Vec2& at) { return BattleTest::enemyAt(at, 100, 300); }
};

}  // namespace

TEST_F(EnemyBaseTest, TurnsToFaceItsFlightAndKeepsItsHeadingWhenStill) {
    // clang-format off
    struct Case { const char* name; Vec2 step; float rotation; };
    // At rotation 0 the picture points down and positive angles turn clockwise, so flight to the
    // right is -90 and to the left 90. A still enemy has no direction to take and keeps 33, an
    // angle that none of the flights here would give.
    const Case cases[] = {
        {"down", Vec2(0, -5), 0}, {"right", Vec2(5, 0), -90}, {"left", Vec2(-5, 0), 90},
        {"down-right", Vec2(5, -5), -45}, {"still", Vec2(0, 0), 33},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto enemy = enemyAt(Vec2(300, 500));
        enemy->enemyAircraftLogic(kFrame);  // remembers where it is
        enemy->setRotation(33);
        enemy->setPosition(enemy->getPosition() + c.step);
        enemy->enemyAircraftLogic(kFrame);
        EXPECT_NEAR(enemy->getRotation(), c.rotation, 1e-3);
        EXPECT_EQ(enemy->lastPosition(), enemy->getPosition());
        enemy->removeEnemyAircraftAnimated(false);
    }
}

TEST_F(EnemyBaseTest, CircleHitShapeIsHalfTheWidth) {
    auto enemy = enemyAt(Vec2(100, 100));
    ASSERT_NE(enemy->hitShape(), nullptr);
    ASSERT_EQ(enemy->hitShape()->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(enemy->hitShape()->m_radius, 32);
}

TEST_F(EnemyBaseTest, DestroyedTwiceInOneFrameExplodesAndScoresOnce) {
    auto enemy = enemyAt(Vec2(320, 600));
    model()->setTotalScore(1000);
    enemy->removeEnemyAircraftAnimated(true);
    enemy->removeEnemyAircraftAnimated(true);
    EXPECT_TRUE(enemy->isRemoved());
    EXPECT_FALSE(isLiveEnemy(enemy.get()));
    EXPECT_EQ(enemy->getParent(), nullptr);
    // One destruction is worth 300, so 1300 shows a single award where two would give 1600. The
    // test still holds a reference, which lets the enemy be read after it has left its parent.
    EXPECT_EQ(model()->getTotalScore(), 1300);
    EXPECT_EQ(soundsPlayed("Sounds/enemyExpo.wav"), 1);
    ASSERT_EQ(sparksCount(), 1u);
    auto* blast = dynamic_cast<ParticleExploding*>(model()->getParticleBatchNode2()->getChildren()[0]);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getPosition(), Vec2(320, 600));
    EXPECT_EQ(linesCount(), 2u);  // the two debris bursts
}

TEST_F(EnemyBaseTest, LeavingAtTheEndOfItsFlightIsSilent) {
    auto enemy = enemyAt(Vec2(320, 600));
    // moveDone takes the enemy out of battle without score, blast or sound, so the animated
    // removal after it finds nothing left to do.
    enemy->moveDone();
    enemy->removeEnemyAircraftAnimated(true);  // too late: already gone
    EXPECT_FALSE(isLiveEnemy(enemy.get()));
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(model()->getTotalScore(), 0);
    EXPECT_EQ(soundsPlayed("Sounds/enemyExpo.wav"), 0);
    EXPECT_EQ(sparksCount() + linesCount(), 0u);
}

TEST_F(EnemyBaseTest, HitFlashLeavesHitPointsAlone) {
    auto enemy = enemyAt(Vec2(320, 600));
    enemy->projectileHit(Vec2(330, 600));
    // projectileHit shows the flash and plays the sound; taking away hit points is not part of it.
    EXPECT_FLOAT_EQ(enemy->hitPoints(), 100);
    ASSERT_EQ(sparksCount(), 1u);
    EXPECT_NE(dynamic_cast<ParticleHit*>(model()->getParticleBatchNode2()->getChildren()[0]), nullptr);
    EXPECT_EQ(soundsPlayed("Sounds/enemyHit.wav"), 1);
}

TEST_F(EnemyBaseTest, DefaultShotWaitsForTheCraftThenFiresOnceAtIt) {
    auto enemy = enemyAt(Vec2(320, 800));
    enemy->scheduleFire(0.5f);
    // 70 frames are about 1.17 seconds, enough for two firing times of 0.5 seconds. With no craft
    // to aim at, no shot is made and the timer stays scheduled for a later try.
    runFrames(70);
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
    EXPECT_TRUE(enemy->isScheduled(EnemyAircraft::kFireKey));

    placeFighter(Vec2(120, 200));
    runFrames(35);
    ASSERT_EQ(model()->getEnemyProjectileArray().size(), 1u);
    EXPECT_FALSE(enemy->isScheduled(EnemyAircraft::kFireKey));
    ProjectileBase* shot = model()->getEnemyProjectileArray()[0].get();
    EXPECT_EQ(dynamic_cast<EnemyProjectile*>(shot) != nullptr, true);
    // Directions are compared rather than points, so the target may lie beyond the craft on the
    // same line.
    const Vec2 aim = (Vec2(120, 200) - Vec2(320, 800)).normalized();
    EXPECT_NEAR((shot->targetPosition - Vec2(320, 800)).normalized().distance(aim), 0, 1e-5);
    runFrames(60);
    EXPECT_EQ(model()->getEnemyProjectileArray().size(), 1u);  // no second shot
}
