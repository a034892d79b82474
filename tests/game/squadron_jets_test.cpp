// Jet squadrons: the squadron node's timing, the shared counter and its pickup, the entry's
// attributes, the kinds' fire and their manoeuvres.
#include <gtest/gtest.h>

#include <set>

#include "enemies/jets/ET_JET.h"
#include "enemies/jets/ET_JET_01.h"
#include "enemies/jets/ET_JET_07.h"
#include "enemies/jets/ET_JET_07V.h"
#include "enemies/jets/ET_JET_08.h"
#include "enemies/jets/ET_JET_DMR_S.h"
#include "enemies/jets/ET_JET_HE343.h"
#include "enemies/jets/ET_JET_HOX.h"
#include "player/EnemyProjectile2.h"
#include "engine/scene/SpriteBatch.h"
#include "player/EnemyProjectile4.h"
#include "squadron_fixture.h"

using eng::Vec2;
using rules_test::RulesTest;

namespace {

// Makes jets either through the squadron node, which releases them over time, or directly by kind,
// then reads the enemy and bullet lists in the model. The lists outlive a single case, so the
// looping tests remove their jets, bullets, pickups and craft before the next one.
class SquadronTest : public RulesTest {
protected:
    // Pickups lying on the battle layer.
    std::vector<DropItem*> pickups() const {
        // The result is a separate list of plain pointers. Callers remove pickups while walking
        // it, which would upset a walk over the layer's own children.
        std::vector<DropItem*> found;
        for (eng::Node* child : layer_->getChildren())
            if (auto* item = dynamic_cast<DropItem*>(child)) found.push_back(item);
        return found;
    }
    // Throws if there is no such enemy, and gives null if the enemy is of another kind.
    static ET_JET_01* jet(size_t i) { return dynamic_cast<ET_JET_01*>(enemies().at(i).get()); }
};

}  // namespace

// With 0.4 s between them, the jets are due at 0, 0.4 and 0.8 s. The frame counts add up to 6, 18,
// 27, 45 and 51, which puts a check shortly before and after each later release.
TEST_F(SquadronTest, ThreeJetsComeOutFourTenthsApartReadingThreeTwoOne) {
    // The node leaves its parent after the last jet; this reference keeps it readable for the
    // checks that follow.
    eng::RefPtr<ET_JET> squadron(
        ET_JET::enemyAircraftWithInfo("ET_JET_01", entry({{"pos_x", "100"}, {"num", "3"}, {"path", "none"}}), nullptr));
    ASSERT_TRUE(squadron);
    EXPECT_FALSE(squadron->isVisible());
    ASSERT_EQ(enemies().size(), 1u);  // the first at once; the node itself is never listed

    const size_t expected[] = {1, 1, 2, 2, 3};  // at 0.1, 0.3, 0.45, 0.75, 0.85 s
    const int framesAt[] = {6, 12, 9, 18, 6};
    for (size_t i = 0; i < 5; ++i) {
        runFrames(framesAt[i]);
        EXPECT_EQ(enemies().size(), expected[i]) << "step " << i;
    }
    EXPECT_EQ(squadron->getParent(), nullptr);
    // The node counts down in its own copy of "num", and each jet takes the number it finds: 3, 2,
    // 1.
    EXPECT_EQ(squadron->getInfo().at("num"), "1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(jet(i)->squadronCount, 3 - i);
        // The later jets point to the first one, which has no parent itself; this is how the
        // squadron shares one counter.
        EXPECT_EQ(jet(i)->getParentEnemy(), i == 0 ? nullptr : jet(0));
    }
    // Half a second is longer than the 0.4 s gap, so a fourth jet would show by now.
    runFrames(30);
    EXPECT_EQ(enemies().size(), 3u);  // no fourth
}

// The pickup depends on the whole squadron being shot down. One jet that flies off loses it, even
// with the other two destroyed; a jet without "num" counts as a squadron of one.
TEST_F(SquadronTest, OnlyTheLastJetShotDownLeavesTheSquadronsPickup) {
    struct Case {
        const char* name;
        const char* num;  // nullptr: attribute absent
        bool lastShotDown;
        size_t pickups;
    };
    const Case cases[] = {
        {"three shot down", "3", true, 1},
        {"last of three flies off", "3", false, 0},
        {"single jet without num shot down", nullptr, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptAttributes info = entry({{"pos_x", "100"}, {"path", "none"}, {"item", "PI_BOMB"}});
        if (c.num) info["num"] = c.num;
        EnemyAircraft::create("ET_JET_01", info, nullptr);
        // The third jet comes out at 0.8 s, so one second is enough for the whole squadron.
        runFrames(60);
        // Removing a jet takes it out of the enemy list, so the test works on its own copy, whose
        // references also keep the removed jets valid.
        std::vector<eng::RefPtr<EnemyAircraft>> jets(enemies().begin(), enemies().end());
        ASSERT_EQ(jets.size(), c.num ? 3u : 1u);
        for (size_t i = 0; i + 1 < jets.size(); ++i) {
            jets[i]->removeEnemyAircraftAnimated(true);
            EXPECT_TRUE(pickups().empty());
        }
        EnemyAircraft* last = jets.back().get();
        // A position away from the jet's path shows that the pickup appears where the last jet was
        // destroyed.
        last->setPosition(210, 330);
        last->removeEnemyAircraftAnimated(c.lastShotDown);
        // This call says "shot down" even when the jet has just flown off. If it still counted,
        // the second case would get a pickup.
        last->removeEnemyAircraftAnimated(true);  // a second removal counts nothing
        const auto items = pickups();
        ASSERT_EQ(items.size(), c.pickups);
        if (!items.empty()) {
            EXPECT_EQ(items[0]->getPosition(), Vec2(210, 330));
        }
        // Left in place, these would be counted in the next case.
        for (DropItem* item : items) item->removeDropItemAnimated(false);
    }
}

TEST_F(SquadronTest, EntryAttributesSetStartSpeedHitPointsScoreAndItem) {
    struct Case {
        const char* speed;  // nullptr: absent
        float moveSpeed;
    };
    // The speed attribute is doubled, 150 to 300. Zero, negative and absent values all fall back
    // to 200.
    const Case cases[] = {{"150", 300}, {"0", 200}, {"-5", 200}, {nullptr, 200}};
    addPath("line", {Vec2(0, 1000), Vec2(0, -100)});  // a straight fall would set its own speed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed ? c.speed : "absent");
        ScriptAttributes info =
            entry({{"pos_x", "60"}, {"pos_y", "700"}, {"path", "line"}, {"score", "250"}, {"item", "PI_LIFE"}});
        if (c.speed) info["speed"] = c.speed;
        eng::RefPtr<ET_JET_01> j(ET_JET_01::enemyAircraftWithInfo(info, nullptr));
        ASSERT_TRUE(j);
        EXPECT_FLOAT_EQ(j->moveSpeed(), c.moveSpeed);
        // Positions are doubled too: (60, 700) in the script is (120, 1400) in screen points.
        EXPECT_EQ(j->startPosition(), Vec2(120, 1400));
        EXPECT_EQ(j->score(), 250);
        EXPECT_EQ(j->getDropItem(), "PI_LIFE");
        EXPECT_EQ(j->hitPoints(), 0);  // no "hit_point": one hit destroys it
        EXPECT_EQ(j->fullHitPoints(), 0);
        EXPECT_EQ(j->getColor(), eng::Color3B(255, 16, 16));
        // Jets hang under the batch node of the enemy sheet and not directly under the battle
        // layer.
        EXPECT_EQ(j->getParent(),
                  static_cast<eng::Node*>(model()->getSpriteBatches().at("SpriteSheet/enemySprite.png").get()));
        j->removeEnemyAircraftAnimated(false);
    }
}

// Hit points and full hit points are separate values. With "hit_point" at 10, HE343 starts with 10
// x 2 = 20 and HOX with 10 x 1.5 = 15, while the full value stays 10. A jet may therefore start
// above its full value.
TEST_F(SquadronTest, ToughKindsMultiplyHitPointsButKeepTheReadFullValue) {
    // clang-format off
    struct Case { const char* kind; float hitPoint; };
    const Case cases[] = {{"ET_JET_HE343", 20}, {"ET_JET_HOX", 15}, {"ET_JET_DMR_S", 10}, {"ET_JET_05", 10}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyAircraft* j = ET_JET::createJetOfKind(c.kind, entry({{"pos_x", "100"}, {"hit_point", "10"}}), nullptr);
        ASSERT_NE(j, nullptr);
        EXPECT_FLOAT_EQ(j->hitPoints(), c.hitPoint);
        EXPECT_FLOAT_EQ(j->fullHitPoints(), 10);
        j->removeEnemyAircraftAnimated(false);
    }
}

TEST_F(SquadronTest, UnknownKindMakesNoJetsButTheNodeStillCountsDownAndGoes) {
    eng::RefPtr<ET_JET> squadron(ET_JET::enemyAircraftWithInfo("ET_JET_99", entry({{"num", "2"}}), nullptr));
    ASSERT_TRUE(squadron);
    // Two turns 0.4 s apart end by frame 24, so 30 frames cover them. The node takes its turns
    // even when no jet comes of them, and does not stay behind on the layer.
    runFrames(30);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(squadron->getParent(), nullptr);
    EXPECT_EQ(ET_JET::createJetOfKind("et_jet_01", {}, nullptr), nullptr);  // names are exact
}

// Bullets are counted by their exact class, so a bullet derived from another one is not counted
// twice. The last row expects a jet that fires neither kind.
TEST_F(SquadronTest, EachKindFiresItsOwnBullet) {
    // clang-format off
    struct Case { const char* kind; int plain, heavy; };
    const Case cases[] = {
        {"ET_JET_01", 1, 0}, {"ET_JET_05", 1, 0}, {"ET_JET_06", 0, 1}, {"ET_JET_07", 0, 1},
        {"ET_JET_07V", 0, 1}, {"ET_JET_07B", 0, 1}, {"ET_JET_DMR_S", 0, 0},
    };
    // clang-format on
    placeFighter(Vec2(320, 200));
    addPath("hold", {Vec2(300, 700), Vec2(300, 600)});  // 50 s at speed 1: stays on the screen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyAircraft* j =
            ET_JET::createJetOfKind(c.kind, entry({{"pos_x", "0"}, {"path", "hold"}, {"speed", "1"}}), nullptr);
        ASSERT_NE(j, nullptr);
        // Frame 89 is 1.48 s, the last whole frame before the shot due at 1.5 s.
        runFrames(89);
        EXPECT_EQ(model()->getEnemyProjectileArray().size(), 0u) << "fired before 1.5 s";
        // Brings the total to 209 frames, about 3.5 s, well past the first shot.
        runFrames(2 * 60);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile>(), c.plain);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile2>(), c.heavy);
        j->removeEnemyAircraftAnimated(false);
        // The next case begins by expecting no bullets at all.
        clearEnemyBullets();
    }
}

// The window's edge does not count as inside: x = 0 gives no shot. A gunner outside keeps its fire
// timer, so it can still shoot after it comes into the window.
TEST_F(SquadronTest, GunnerFiresOnlyWhileStrictlyInsideTheWindow) {
    // clang-format off
    struct Case { const char* name; Vec2 at; int shots; };
    const Case cases[] = {
        {"on screen", Vec2(320, 500), 1},      {"below the bottom", Vec2(320, -10), 0},
        {"above the top", Vec2(320, kHeight + 10), 0}, {"on the left edge", Vec2(0, 500), 0},
        {"right of the screen", Vec2(kWidth + 1, 500), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<ET_JET_08> gunner(
            ET_JET_08::enemyAircraftWithInfo(entry({{"pos_x", "100"}, {"path", "none"}}), nullptr));
        // Stops the fall, so that the gunner stays exactly at the tested position.
        gunner->stopAllActions();
        gunner->setPosition(c.at);
        // Fire is called by hand, without waiting for the timer. With no craft to aim at it must
        // do nothing, even for the gunner on the screen.
        gunner->enemyAircraftFire(1.5f);  // no craft: nothing
        EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
        placeFighter(Vec2(320, 200));
        gunner->enemyAircraftFire(1.5f);
        gunner->enemyAircraftFire(1.5f);  // the gunner keeps firing
        EXPECT_EQ(countEnemyBullets<EnemyProjectile2>(), 2 * c.shots);
        EXPECT_TRUE(gunner->isScheduled(EnemyAircraft::kFireKey));
        gunner->removeEnemyAircraftAnimated(false);
        // The craft is reached through the model, so it leaves the layer before the model lets go
        // of it. The next case again starts without a craft.
        model()->getFighter()->removeFromParent(true);
        model()->setFighter(nullptr);
        clearEnemyBullets();
    }
}

// End-of-path manoeuvres: where the jet heads and when it is gone.
TEST_F(SquadronTest, DivesAndTurnsHeadWhereTheyShouldAndLeave) {
    // The times follow from moveSpeed 200: the dives run at 1.5 times that, 300 points a second,
    // and the turners leave at twice that, 400, after a turn of 0.3 s.
    struct Case {
        const char* name;
        const char* kind;
        Vec2 from;
        Vec2 heading;   // direction of the first move
        float seconds;  // until the jet leaves (its move's duration plus any turn)
    };
    // Speed 100: moveSpeed 200. Craft at (320, 200).
    const Case cases[] = {
        // d = 600: 600 / 300 = 2 s.
        {"diver", "ET_JET_07", Vec2(320, 800), Vec2(0, -1), 2.0f},
        // d = 500 toward (320,200) from (20, 600): u = (0.6, -0.8); 500 / 300 s.
        {"raider's dive", "ET_JET_HE343", Vec2(20, 600), Vec2(0.6f, -0.8f), 5.0f / 3},
        // Low: turns up, to (100, 1010): 710 / 400 s after the 0.3 s turn.
        {"turner low", "ET_JET_07V", Vec2(100, 300), Vec2(0, 1), 0.3f + 710.0f / 400},
        // High: turns down, to (100, -100): 800 / 400 s.
        {"turner high", "ET_JET_07V", Vec2(100, 700), Vec2(0, -1), 0.3f + 800.0f / 400},
    };
    placeFighter(Vec2(320, 200));
    addPath("line", {Vec2(0, 1000), Vec2(0, -100)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<EnemyAircraft> j(
            ET_JET::createJetOfKind(c.kind, entry({{"pos_x", "100"}, {"path", "line"}, {"speed", "100"}}), nullptr));
        ASSERT_TRUE(j);
        j->stopAllActions();
        j->setPosition(c.from);
        // Called directly in place of flying the path to its end; the stopped actions cannot call
        // it a second time.
        j->moveDone();
        const int frames = static_cast<int>(c.seconds * 60);
        // Past any turn, the jet is on its way along the heading.
        runFrames(frames / 2 + 1);
        const Vec2 moved = j->getPosition() - c.from;
        ASSERT_GT(moved.length(), 1);
        EXPECT_NEAR(moved.normalized().distance(c.heading), 0, 1e-3);
        // Stops two frames before the expected end and the next step goes two beyond it: 122 and
        // 126 for a move of 124 frames.
        runFrames(frames - (frames / 2 + 1) - 2);
        EXPECT_FALSE(j->isRemoved()) << "left early";
        runFrames(4);
        EXPECT_TRUE(j->isRemoved()) << "still there";
        if (std::string(c.kind) == "ET_JET_07V") {
            // The turn also shows in the picture: 180 degrees for a jet going up, 0 for one going
            // down.
            EXPECT_FLOAT_EQ(j->getRotation(), c.heading.y > 0 ? 180 : 0);
        }
    }
}

TEST_F(SquadronTest, RammerRushesAtTheCraftAgainAndAgain) {
    placeFighter(Vec2(320, 200));
    // The start x is 2 x 210 - 100 = 320, right above the craft, so the first rush goes straight
    // down.
    eng::RefPtr<ET_JET_DMR_S> rammer(
        ET_JET_DMR_S::enemyAircraftWithInfo(entry({{"pos_x", "210"}, {"speed", "100"}, {"hit_point", "40"}}), nullptr));
    const Vec2 start(320, kHeight + 100);  // startPosition().x - 100
    EXPECT_EQ(rammer->getPosition(), start);
    // One frame short of the 2 s wait.
    runFrames(119);
    EXPECT_EQ(rammer->getPosition(), start) << "waits 2 s";
    runFrames(30);
    const Vec2 down = (rammer->getPosition() - start).normalized();
    EXPECT_NEAR(down.distance(Vec2(0, -1)), 0, 1e-4);
    const float spin = rammer->getRotation();
    runFrames(1);
    // 540 degrees a second make 9 degrees a frame. The absolute value leaves the direction of the
    // spin open.
    EXPECT_NEAR(std::fabs(rammer->getRotation() - spin), 540.0f / 60, 1e-3);
    // d = 860 at 100 points/s: the rush takes 8.6 s and ends 2H below where it began.
    runFrames(static_cast<int>(8.6f * 60));
    EXPECT_NEAR(rammer->getPositionY(), start.y - 2 * kHeight, 1);
    // Reaches frame 791, past the wait that ends near 756, so the second rush is under way. Being
    // far below the screen in between must not remove the rammer.
    runFrames(125);  // the next wait, then the next rush, back up at the craft
    EXPECT_GT(rammer->getPositionY(), start.y - 2 * kHeight + 1);
    EXPECT_FALSE(rammer->isRemoved());
    rammer->removeEnemyAircraftAnimated(false);
}

// Spinning zigzags: a burst after each sweep. The sweeper makes int(H / 80 + 2) sweeps and
// leaves as its last one ends, before that burst's first shot.
TEST_F(SquadronTest, ZigzagsFireABurstAfterEverySweep) {
    // clang-format off
    struct Case { const char* kind; float height; int bullets; };
    // At height 480 the sweeper makes int(480 / 80 + 2) = 8 sweeps. The burst after the eighth is
    // lost because the jet leaves first, so 7 bursts of 5 give 35 bullets.
    const Case cases[] = {
        {"ET_JET_HE343", kHeight, 5 * 3},
        {"ET_JET_HOX", 480, (8 - 1) * 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The size has to be set before the jet is made, since its start height is the screen's
        // height plus 100.
        eng::SceneManager::instance().setFrameSize(kWidth, c.height);
        eng::SceneManager::instance().setDesignResolutionSize(kWidth, c.height, eng::ResolutionPolicy::NoBorder);
        placeFighter(Vec2(320, 100));
        clearEnemyBullets();
        eng::RefPtr<EnemyAircraft> j(
            ET_JET::createJetOfKind(c.kind, entry({{"pos_x", "150"}, {"speed", "300"}, {"hit_point", "10"}}), nullptr));
        ASSERT_TRUE(j);
        EXPECT_EQ(j->getPosition(), Vec2(200, c.height + 100));
        // Bullets can leave the model's list while the jet still flies, so its size at the end
        // would be too small. Each one is recorded when it is first seen.
        std::set<ProjectileBase*> seen;
        std::vector<eng::RefPtr<ProjectileBase>> keep;  // so that no address is reused
        float lowest = j->getPositionY();
        // Samples until the jet removes itself, for at most 3600 frames, so a jet that fails to
        // leave ends as a failed check and not as an endless loop.
        const bool done = runUntil(
            [&] {
                for (const auto& b : model()->getEnemyProjectileArray())
                    if (seen.insert(b.get()).second) keep.push_back(b);
                lowest = std::min(lowest, j->getPositionY());
                return j->isRemoved();
            },
            60 * 60);
        EXPECT_TRUE(done);
        EXPECT_EQ(static_cast<int>(keep.size()), c.bullets);
        const bool sweeper = std::string(c.kind) == "ET_JET_HOX";
        // The sweeper's bullets must all be EnemyProjectile4, and none of the other kind's may be.
        for (const auto& b : keep) EXPECT_EQ(dynamic_cast<EnemyProjectile4*>(b.get()) != nullptr, sweeper);
        if (sweeper) {
            EXPECT_LT(lowest, 0) << "sweeps down the whole screen";
        }
        model()->getFighter()->removeFromParent(true);
        model()->setFighter(nullptr);
    }
    // The scene manager is shared by the whole program, so the changed height would carry over
    // into later tests.
    eng::SceneManager::instance().setFrameSize(kWidth, kHeight);
    eng::SceneManager::instance().setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::NoBorder);
}
