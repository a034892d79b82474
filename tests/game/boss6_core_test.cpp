// The core boss: the core and its four pods from the entry, the pods' places on the screen,
// the tour, who fires when, and the pods going with the core.
#include <gtest/gtest.h>

#include <vector>

#include "boss_fixture.h"
#include "effects/ParticleExploding.h"
#include "enemies/bosses/ET_BOSS6_CORE.h"
#include "enemies/bosses/ET_BOSS6_SIDE.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"
#include "player/Projectile.h"

using boss_test::BossTest;
using eng::Vec2;

namespace {

class CoreTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        rules_test::writePicture(root_, "Images/enemy/boss6_core.png", 150, 150);
        rules_test::writePicture(root_, "Images/enemy/boss6_side.png", 136, 136);
    }
    ET_BOSS6_CORE* makeCore(int hp = 1000, int score = 100) {
        core_ = ET_BOSS6_CORE::enemyAircraftWithInfo(ScriptAttributes(), hp, score);
        EXPECT_TRUE(core_);
        return core_.get();
    }
    // The core held still, unturned, in the middle of the screen.
    ET_BOSS6_CORE* makeStillCore() {
        makeCore();
        core_->stopAllActions();
        core_->setRotation(0);
        core_->setPosition(320, 600);
        return core_.get();
    }
    ET_BOSS6_SIDE* pod(int i) { return core_->sides.at(i).get(); }
    void shootDown(EnemyAircraft* piece) {
        Projectile::createProjectileAtPostion(piece->getWorldPosition(), 0)->damage = 100000;
        layer()->collisionDetection();
    }

    eng::RefPtr<ET_BOSS6_CORE> core_;
};

}  // namespace

TEST_F(CoreTest, TheEntryMakesACoreWithFourPodsAndShootingItDownScoresAllFive) {
    layer()->schedule([this](float dt) { layer()->spawnsEnemy(dt); }, "spawner", 0);
    layer()->script().setScrollPosition(480);
    eng::RefPtr<ScriptEntry> boss(new ScriptEntry());
    boss->release();
    boss->name = "combo_att";
    boss->attribute = entry({{"pos_y", "400"}, {"e_type", "ET_FIGHTER_BOSS_LV8"}, {"speed", "9"}, {"item", "PI_BOMB"}});
    boss->child["hp"] = entry({{"a", "1000"}});
    boss->child["score"] = entry({{"a", "300"}, {"b", "200"}});
    layer()->script().levelPaths().push_back({boss});
    model()->setTotalScore(0);
    runFrames(1);

    ASSERT_EQ(enemies().size(), 5u);
    core_ = dynamic_cast<ET_BOSS6_CORE*>(enemies().front().get());
    ASSERT_TRUE(core_);
    EXPECT_EQ(core_->getParent(), layer());
    EXPECT_EQ(core_->getZOrder(), 1);
    EXPECT_FLOAT_EQ(core_->hitPoints(), 1000);
    EXPECT_EQ(core_->score(), 500);
    EXPECT_FLOAT_EQ(core_->moveSpeed(), 400);
    EXPECT_EQ(core_->hitShape()->GetType(), b2Shape::e_polygon);
    ASSERT_EQ(core_->sides.size(), 4u);
    const float turns[] = {0, 90, 180, 270};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemies()[i + 1].get(), pod(i));
        EXPECT_EQ(pod(i)->getParent(), core_.get());
        EXPECT_FLOAT_EQ(pod(i)->hitPoints(), 300);
        EXPECT_FLOAT_EQ(pod(i)->fullHitPoints(), 300);
        EXPECT_EQ(pod(i)->score(), 500);
        EXPECT_FLOAT_EQ(pod(i)->getRotation(), turns[i]);
        EXPECT_EQ(pod(i)->hitShape()->GetType(), b2Shape::e_polygon);
    }

    runFrames(4 * 60);  // arrived at the first waypoint
    shootDown(core_.get());
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(model()->getTotalScore(), 5 * 500);
    EXPECT_EQ(soundsPlayed("Sounds/enemyExpo.wav"), 5);
    EXPECT_TRUE(core_->sides.empty());
    EXPECT_EQ(core_->getParent(), nullptr);
    for (eng::Node* child : layer()->getChildren()) EXPECT_EQ(dynamic_cast<DropItem*>(child), nullptr);
}

TEST_F(CoreTest, PodsSitAtTheCornersAndAreHitAndExplodeWhereTheyAreSeen) {
    makeStillCore();
    // Core 150 points wide: its bottom left is 75 down and left of its middle.
    const Vec2 offsets[] = {{-117, -117}, {-117, 117}, {117, 117}, {117, -117}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pod(i)->getWorldPosition(), Vec2(320, 600) + offsets[i]) << i;

    model()->setTotalScore(0);
    const Vec2 seen = pod(2)->getWorldPosition();
    shootDown(pod(2));
    EXPECT_TRUE(pod(2)->isRemoved());
    EXPECT_EQ(pod(2)->getParent(), nullptr);
    EXPECT_EQ(enemies().size(), 4u);
    EXPECT_EQ(model()->getTotalScore(), 100);
    int explosions = 0;
    for (eng::Node* child : model()->getParticleBatchNode2()->getChildren()) {
        if (!dynamic_cast<ParticleExploding*>(child)) continue;
        ++explosions;
        EXPECT_EQ(child->getPosition(), seen);
    }
    EXPECT_EQ(explosions, 1);

    // A turned core carries its pods round with it.
    core_->setRotation(90);
    EXPECT_NEAR(pod(0)->getWorldPosition().distance(Vec2(320 - 117, 600 + 117)), 0, 1e-3);
}

TEST_F(CoreTest, AfterAMoveEvenPodsSpiralAndOddPodsBurstAtTheCraft) {
    struct Case {
        const char* name;
        bool craft;
        int aimed;
    };
    const Case cases[] = {{"craft on the screen", true, 2 * 15}, {"no craft", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStillCore();
        if (c.craft) placeFighter(Vec2(320, 100));
        core_->startFire();
        runFrames(60);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile4>(), 0);  // the bursts wait two seconds
        runFrames(3 * 60);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile2>(), 2 * 20 * 4);  // two pods, twenty volleys of four
        EXPECT_EQ(countEnemyBullets<EnemyProjectile4>(), c.aimed);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 0);  // the core holds fire while pods live
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(pod(i)->isScheduled(ET_BOSS6_SIDE::kSpiralKey));
            EXPECT_FALSE(pod(i)->isScheduled(ET_BOSS6_SIDE::kBurstKey));
        }
        EXPECT_EQ(pod(1)->burstRound, 3);
        // The two streams of a volley turn against each other.
        const auto shots = bullets();
        // (volley 0 of the first and third pods, then volley 1 of the first)
        EXPECT_NEAR(turnBetween(headingOf(shots[8]), -0.1 * M_PI), 0, 1e-3);
        EXPECT_NEAR(turnBetween(headingOf(shots[11]), 0.1 * M_PI), 0, 1e-3);

        clearEnemyBullets();
        core_->removeEnemyAircraftAnimated(false);
        core_ = nullptr;
        if (c.craft) {
            model()->getFighter()->removeFromParent(true);
            model()->setFighter(nullptr);
        }
    }
}

TEST_F(CoreTest, TheCoreSpiralsBothWaysOnlyOnceEveryPodIsGone) {
    makeStillCore();
    for (int i = 1; i < 4; ++i) shootDown(pod(i));
    core_->startFire();
    runFrames(60);
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 0);
    EXPECT_GT(countEnemyBullets<EnemyProjectile2>(), 0);  // the first pod still spirals
    clearEnemyBullets();
    runFrames(120);
    clearEnemyBullets();

    shootDown(pod(0));
    core_->startFire();
    runFrames(150);  // 25 rings, 0.1 s apart
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 25 * 8);
    const auto turningOne = bullets();
    runFrames(180);  // 0.3 s later, 25 rings the other way
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 50 * 8);
    const auto all = bullets();
    EXPECT_NEAR(turnBetween(headingOf(turningOne[8]), 30), 0, 1e-3);
    EXPECT_NEAR(turnBetween(headingOf(all[200 + 8]), -30), 0, 1e-3);
    runFrames(60);
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 50 * 8);

    // The pods left in the core's list are wrecks: the core's fall scores only itself.
    model()->setTotalScore(0);
    shootDown(core_.get());
    EXPECT_EQ(model()->getTotalScore(), 100);
    EXPECT_TRUE(enemies().empty());
}

TEST_F(CoreTest, TheCoreToursBothMirroredRoutesSpinningBeforeEachMove) {
    makeCore();
    const float W = kWidth, H = kHeight;
    const float legs[] = {std::sqrt(320.f * 320.f + 290.f * 290.f) / 400, 0.75f, 1.5f, 1.925f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(core_->legDuration[i], legs[i], 1e-4) << i;
    // clang-format off
    const Vec2 waypoints[] = {{W / 2, 0.75f * H}, {20, 0.75f * H}, {W - 20, 0.75f * H}, {W - 20, -50},
                              {W / 2, 0.75f * H}, {W - 20, 0.75f * H}, {20, 0.75f * H}, {20, -50},
                              {W / 2, 0.75f * H}};
    // clang-format on
    runFrames(60);
    EXPECT_NE(core_->getRotation(), 0);  // spinning while it waits
    EXPECT_EQ(core_->getPosition(), Vec2(-200, H + 300));
    for (const Vec2& w : waypoints) {
        SCOPED_TRACE(testing::Message() << w.x << ", " << w.y);
        EXPECT_TRUE(runUntil([&] { return core_->getPosition().distance(w) < 0.01f; }, 10 * 60));
        // A move ends with the pods opening fire and a four-second wait in place.
        runFrames(3 * 60);
        EXPECT_LT(core_->getPosition().distance(w), 0.01f);
        EXPECT_GT(bullets().size(), 0u);
        clearEnemyBullets();
    }
}
