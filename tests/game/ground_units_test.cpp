// Floor units: the entry and the ride down with the floor, the turrets' aim and volleys, and
// the craft flying over them. Each kind from its script entry: spawn_kinds_test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/ground/ET_OBJECT.h"
#include "enemies/ground/ET_TANK.h"
#include "enemies/ground/ET_TURRET.h"
#include "engine/scene/SpriteBatch.h"
#include "ground_fixture.h"
#include "player/EnemyProjectile2.h"

using eng::Vec2;
using ground_test::GroundTest;

namespace {

class GroundUnitTest : public GroundTest {
protected:
    // Seconds after creation at which the turret's shots leave, over `seconds` of play.
    std::vector<float> shotTimes(float seconds) {
        std::vector<float> at;
        const int frames = static_cast<int>(seconds * 60);
        // Counted from 1, so a time is that of the end of its frame. It is measured from the call,
        // which makes it the turret's age only when the call comes right after creation.
        for (int i = 1; i <= frames; ++i) {
            runFrames(1);
            // Adds one entry per frame with bullets, however many there are. The list is emptied
            // each frame, so a bullet in flight is not counted again.
            if (!bulletsOf<EnemyProjectile2>().empty()) at.push_back(i * kFrame);
            clearEnemyBullets();
        }
        return at;
    }
};

}  // namespace

TEST_F(GroundUnitTest, UnitsReadTheirEntryAndRideTheFloorDownAndOff) {
    // Floor speed 60: 120 points a second, 1280 points from 160 above to 160 below.
    eng::RefPtr<ET_OBJECT> object(ET_OBJECT::enemyAircraftWithInfo(entry({{"pos_x", "100"},
                                                                          {"pos_y", "40"},
                                                                          {"hit_point", "90"},
                                                                          {"score", "300"},
                                                                          {"angle", "35"},
                                                                          {"item", "PI_BOMB"},
                                                                          {"speed", "999"},
                                                                          {"path", "p.xml"}})));
    ASSERT_TRUE(object);
    // The entry's pos_x is doubled, 100 to 200, while its pos_y is ignored: the unit starts 160
    // above the top.
    EXPECT_EQ(object->getPosition(), Vec2(200, kHeight + 160));
    EXPECT_FLOAT_EQ(object->getRotation(), 35);
    // Twice the floor speed; the entry's own speed of 999 and its path have no effect on a floor
    // unit.
    EXPECT_FLOAT_EQ(object->moveSpeed(), 120);
    EXPECT_FLOAT_EQ(object->hitPoints(), 90);
    EXPECT_FLOAT_EQ(object->fullHitPoints(), 90);
    EXPECT_EQ(object->score(), 300);
    EXPECT_EQ(object->getDropItem(), "PI_BOMB");
    EXPECT_TRUE(object->hasNoContact());
    EXPECT_EQ(object->getColor(), eng::Color3B(205, 205, 145));
    ASSERT_TRUE(object->getBatch());
    EXPECT_EQ(object->getBatch(), model()->sharedSpriteBatch(ET_OBJECT::kImage, nullptr, 0));

    // 320 frames at 2 points each are 640 points: from 960 + 160 down to 480.
    runFrames(320);  // 5.33 s: half way
    EXPECT_NEAR(object->getPosition().y, kHeight / 2, 2);
    EXPECT_NEAR(object->getPosition().x, 200, 0.01);
    EXPECT_FLOAT_EQ(object->getRotation(), 35);
    // 645 frames in all cover 1290 points, just past the 1280 of the whole ride.
    runFrames(325);
    EXPECT_FALSE(isLiveEnemy(object.get()));
    // Riding off is not a kill, so neither the 300 points nor the item of the entry is given out.
    EXPECT_EQ(model()->getTotalScore(), 0);
    EXPECT_EQ(pickupCount(), 0u);
}

TEST_F(GroundUnitTest, UnitsOffTheScreensWidthLeaveAtOnce) {
    // Doubled, these are x 0, -40, 640 and 800, so a unit standing exactly on either edge already
    // counts as off.
    const char* xs[] = {"0", "-20", "320", "400"};
    for (const char* x : xs) {
        SCOPED_TRACE(x);
        eng::RefPtr<ET_TURRET> turret(ET_TURRET::enemyAircraftWithInfo(entry({{"pos_x", x}, {"score", "50"}}), 0));
        ASSERT_TRUE(turret);
        // The unit is removed during its own creation, yet the factory still returns it, so
        // callers get an object that is no longer in play.
        EXPECT_TRUE(turret->isRemoved());
        EXPECT_FALSE(isLiveEnemy(turret.get()));
        EXPECT_EQ(turret->getParent(), nullptr);
    }
    EXPECT_EQ(model()->getTotalScore(), 0);
    // Ten seconds is far more than the 80 frames a turret needs to reach the screen, so a timer
    // left running would have fired.
    runFrames(600);
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
}

TEST_F(GroundUnitTest, TurretVolleysFollowTheirTypeOnceOnTheScreen) {
    placeCraft(Vec2(320, 200));
    // On the screen after 160 / 120 s = 80 frames.
    const float in = 81 * kFrame;
    // Type 0 fires single shots every 1.5 s, starting at once. Type 1 fires two shots 0.5 s apart
    // every 2 s, and type 2 five shots 0.3 s apart every 3 s. For both, the first shot comes one
    // gap after the volley starts.
    struct Case {
        int type;
        std::vector<float> expected;
    };
    // clang-format off
    const Case cases[] = {
        {0, {in, in + 1.5f, in + 3.0f, in + 4.5f}},
        {1, {in + 0.5f, in + 1.0f, in + 2.5f, in + 3.0f, in + 4.5f}},
        {2, {in + 0.3f, in + 0.6f, in + 0.9f, in + 1.2f, in + 1.5f, in + 3.3f, in + 3.6f, in + 3.9f, in + 4.2f, in + 4.5f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        eng::RefPtr<ET_TURRET> turret(ET_TURRET::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), c.type));
        // Stops 0.1 s after the last expected shot and before any type's next one, the earliest
        // being type 1's at 5 s.
        const std::vector<float> got = shotTimes(in + 4.6f);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 2.5f * kFrame) << "shot " << i;
        turret->removeEnemyAircraftAnimated(false);
    }
}

TEST_F(GroundUnitTest, TurretAimsItsBarrelAndFiresFromItsEnd) {
    struct Case {
        Vec2 craft;
        float rotation;  // the picture faces down
    };
    const Case cases[] = {{Vec2(320, 100), 0}, {Vec2(520, 500), -90}, {Vec2(120, 500), 90}, {Vec2(320, 900), 180}};
    Fighter1* craft = placeCraft(Vec2(320, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        craft->setPosition(c.craft);
        eng::RefPtr<ET_TURRET> turret(ET_TURRET::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 2));
        // Stops the ride down, so the turret stays where the next line puts it.
        turret->stopAllActions();
        turret->setPosition(320, 500);
        turret->enemyAircraftLogic(0);
        // Both sides are brought into 0 to 360 before comparing: -90 becomes 270 on each.
        const float r = std::fmod(turret->getRotation() + 720.0f, 360.0f);
        EXPECT_NEAR(r, std::fmod(c.rotation + 360.0f, 360.0f), 0.01);

        // The logic call may have fired by itself; only the shot of the direct call below is to be
        // counted.
        clearEnemyBullets();
        turret->fire(0);
        const auto shots = bulletsOf<EnemyProjectile2>();
        ASSERT_EQ(shots.size(), 1u);
        const Vec2 muzzle = shots[0]->getPosition();
        EXPECT_NEAR(muzzle.distance(Vec2(320, 500)), 24, 0.01);
        // Being 24 from the turret and also 24 nearer to the craft puts the muzzle on the straight
        // line between them. For the craft at (320, 100) the distance goes from 400 to 376.
        EXPECT_NEAR(muzzle.distance(c.craft), Vec2(320, 500).distance(c.craft) - 24, 0.01);
        turret->removeEnemyAircraftAnimated(false);
    }
}

TEST_F(GroundUnitTest, BurstFinishesOffTheScreenButNoNewOneStarts) {
    placeCraft(Vec2(320, 200));
    eng::RefPtr<ET_TURRET> turret(ET_TURRET::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 2));
    turret->stopAllActions();
    turret->setPosition(320, 10);
    runFrames(1);  // the volley starts
    EXPECT_TRUE(turret->isScheduled(ET_TURRET::kFireKey));
    turret->setPosition(320, -40);
    // The first shot comes 0.3 s into the volley, so all five are still due when the turret leaves
    // the screen. Six seconds cover two cycles of 3 s, so a second volley would show up as extra
    // shots.
    EXPECT_EQ(shotTimes(6).size(), 5u);
    EXPECT_FALSE(turret->isScheduled(ET_TURRET::kFireKey));
}

TEST_F(GroundUnitTest, WithoutACraftTurretsAimAtTheOrigin) {
    eng::RefPtr<ET_TURRET> turret(ET_TURRET::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 0));
    turret->stopAllActions();
    turret->setPosition(300, 400);
    runFrames(1);
    const auto shots = bulletsOf<EnemyProjectile2>();
    ASSERT_EQ(shots.size(), 1u);
    const Vec2 toOrigin = Vec2(-300, -400) * (1.0f / 500);
    // The origin is 500 away, direction (-0.6, -0.8), so the muzzle is at about (285.6, 380.8).
    // The margin is wider than in the aiming test because a whole frame has run here.
    EXPECT_NEAR(shots[0]->getPosition().x, 300 + 24 * toOrigin.x, 6);
    EXPECT_NEAR(shots[0]->getPosition().y, 400 + 24 * toOrigin.y, 6);
}

TEST_F(GroundUnitTest, TheCraftFliesOverGroundUnitsUnharmed) {
    runSpawnerAndCollisions();
    Fighter1* craft = placeCraft(Vec2(320, 500));
    const float hp = craft->hp;
    eng::RefPtr<ET_TANK> tank(ET_TANK::enemyAircraftWithInfo(entry({{"pos_x", "160"}}), 0, 100, 10));
    eng::RefPtr<ET_OBJECT> object(ET_OBJECT::enemyAircraftWithInfo(entry({{"pos_x", "160"}})));
    // The braced list needs a single element type, hence the casts to the common base.
    for (EnemyAircraft* unit : {static_cast<EnemyAircraft*>(tank.get()), static_cast<EnemyAircraft*>(object.get())}) {
        // Both units are held right on the craft, so each of the 30 collision passes below finds
        // them overlapping it. The craft is past its invincibility, so a hit would cost it hp.
        unit->stopAllActions();
        unit->setPosition(320, 500);
    }
    clearEnemyBullets();
    tank->unschedule(EnemyAircraft::kLogicKey);  // no shots at the craft either
    runFrames(30);
    EXPECT_FLOAT_EQ(craft->hp, hp);
    EXPECT_TRUE(isLiveEnemy(tank.get()));
    EXPECT_TRUE(isLiveEnemy(object.get()));
    EXPECT_FLOAT_EQ(tank->hitPoints(), 100);
}
