// The craft: opening invincibility, the main gun's bursts, the weapon families level by level,
// boost, bullets absorbed by add-ons and the weapon drop when it is destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "fighter_fixture.h"
#include "player/DronesExtension.h"
#include "player/LaserBeam.h"
#include "player/OrbitersExtension.h"
#include "player/PI_GUN_FLUSH.h"
#include "player/Projectile.h"
#include "player/ProjectileUpgrade.h"
#include "player/WingmanExtension.h"

using eng::Vec2;
using player_test::PlayerTest;

namespace {

constexpr float kStep = 0.005f;  // 200 frames a second: salvos 15 frames apart
const char* const kGunSound = "Sounds/bulletGroup.wav";

class FighterTest : public PlayerTest {
protected:
    // The family taken the way pickups do it, then raised to `level`.
    Fighter1* armed(int family, int level) {
        Fighter1* craft = makeCraft();
        if (family == 1) craft->spreadWeapon();
        if (family == 2) craft->laserBeamWeapon();
        if (family == 3) craft->homingWeapon();
        // Levels are climbed one at a time, since each call adds only what its own level brings.
        // Level 0 skips the loop and leaves the family at the level the craft already has.
        for (int l = 1; l <= level; ++l) craft->setUpgrade(l);
        return craft;
    }
    // Compares the exact dynamic type, where ShotLog::count also accepts subclasses through
    // dynamic_cast. The gun's plain and upgraded bullets are thus tallied apart, and the wingmen's
    // Projectile2 shots are not taken for the gun's.
    template <typename T>
    static int exactly(const ShotLog& log) {
        int n = 0;
        for (auto& shot : log.seen) n += typeid(*shot) == typeid(T) ? 1 : 0;
        return n;
    }
};

TEST_F(FighterTest, NewCraftIsWholeAndShrugsOffHitsWhileItBlinks) {
    Fighter1* craft = makeCraft();
    EXPECT_FLOAT_EQ(craft->hp, 200);
    EXPECT_FLOAT_EQ(craft->jointFrequency, 2.5f);
    EXPECT_FALSE(craft->firing);
    craft->setHp(150);
    EXPECT_FLOAT_EQ(craft->hp, 200);
    craft->setHp(250);  // no upper clamp here: the repair clamps itself
    EXPECT_FLOAT_EQ(craft->hp, 250);
    runFrames(295);  // 4.92 s
    EXPECT_TRUE(craft->invincible);
    // While the craft blinks only a drop in hp is refused: the raise to 250 above went through,
    // but this drop to 100 must not.
    craft->setHp(100);
    EXPECT_FLOAT_EQ(craft->hp, 250);
    // 305 frames in all are 5.08 s, so the two checks pin the end of the blink between 4.92 and
    // 5.08 s.
    runFrames(10);
    EXPECT_FALSE(craft->invincible);
    // The blink must not end on a hidden phase.
    EXPECT_TRUE(craft->isVisible());
    craft->setHp(100);
    EXPECT_FLOAT_EQ(craft->hp, 100);
}

TEST_F(FighterTest, HitShapeKeepsTheNotchedArrowhead) {
    Fighter1* craft = makeCraft();
    ASSERT_NE(craft->hitShape, nullptr);
    ASSERT_EQ(craft->hitShape->m_count, 4);
    // An identity transform, so the points below are in the shape's own coordinates.
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    EXPECT_TRUE(craft->hitShape->TestPoint(at, b2Vec2(0, 30)));
    EXPECT_TRUE(craft->hitShape->TestPoint(at, b2Vec2(-10, -10)));
    // The tail notch is outside, though a hull would cover it; so is a wing point beyond
    // the far notch edge's line, since a point must lie inside all four edge lines.
    EXPECT_FALSE(craft->hitShape->TestPoint(at, b2Vec2(0, -30)));
    EXPECT_FALSE(craft->hitShape->TestPoint(at, b2Vec2(-20, -20)));
    EXPECT_FALSE(craft->hitShape->TestPoint(at, b2Vec2(0, 40)));
}

// Salvos come in threes 0.075 s apart, a burst starting every 0.35 s plus the frame that
// passes the interval; the level chooses the bullet and how many per salvo.
TEST_F(FighterTest, MainGunFiresBurstsOfThreeSalvos) {
    // clang-format off
    struct Case { int level; int perSalvo; bool upgraded; };
    // clang-format on
    for (const Case c : {Case{0, 2, false}, Case{2, 3, true}}) {
        SCOPED_TRACE(c.level);
        model()->fighterWeaponUpgrade = c.level;  // what the craft restores at 0.5 s
        Fighter1* craft = makeCraft();
        // Set on the craft as well as in the game state, so the salvos before the restore at 0.5 s
        // use the same level as those after it. Otherwise the bullet counts below would mix two
        // levels.
        craft->upgrade = c.level;
        craft->resumeFire();
        ShotLog log;
        // 400 frames are 2 s, room for five whole bursts at 71 frames each, hence at least 15
        // salvos.
        const std::vector<int> salvos = soundFrames(kGunSound, 400, kStep, &log);
        ASSERT_GE(salvos.size(), 15u);
        // Integer division drops a burst cut short by the end of the run: 17 salvos give 15 to
        // check.
        const size_t whole = salvos.size() / 3 * 3;
        for (size_t i = 0; i + 3 <= whole; i += 3) {
            EXPECT_EQ(salvos[i + 1] - salvos[i], 15);
            EXPECT_EQ(salvos[i + 2] - salvos[i + 1], 15);
            if (i + 3 < whole) {
                // The interval runs from start to start and includes the burst itself: 15 + 15
                // frames between salvos, then a pause of 41.
                EXPECT_EQ(salvos[i + 3] - salvos[i], 71);  // 0.355 s
            }
        }
        // The sound plays once per salvo, so the salvo count gives the bullets: 18 salvos at level
        // 0 would make 36 of the plain kind and none of the upgraded.
        const int shots = static_cast<int>(salvos.size()) * c.perSalvo;
        EXPECT_EQ(exactly<Projectile>(log), c.upgraded ? 0 : shots);
        EXPECT_EQ(exactly<ProjectileUpgrade>(log), c.upgraded ? shots : 0);
        craft->removeFromParent(true);
        model()->setFighter(nullptr);
        // The log holds a reference to each shot, so even those that have already left the list
        // can be touched here. Shots left in the list would be picked up by the next case's fresh
        // log.
        for (auto& shot : log.seen) shot->removeFromParent(true);
        model()->getProjectileArray().clear();
    }
}

TEST_F(FighterTest, FamilyDecidesWhetherTheGunFiresAndIsHeard) {
    // clang-format off
    struct Case { int family; int level; bool bullets; bool sound; };
    // The laser family silences the gun once the beam arrives at level 1; at level 0 it still
    // fires as usual. The homing family keeps the gun's bullets but not their sound, so the two
    // are checked separately.
    const Case cases[] = {{1, 1, true, true}, {2, 0, true, true}, {2, 1, false, false},
                          {2, 4, false, false}, {3, 1, true, false}, {3, 2, true, false}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " level " << c.level);
        Fighter1* craft = armed(c.family, c.level);
        craft->resumeFire();
        ShotLog log;
        // One second of play, so the run also covers the restore from the game state at 0.5 s.
        const int sounds = static_cast<int>(soundFrames(kGunSound, 200, kStep, &log).size());
        EXPECT_EQ(exactly<Projectile>(log) + exactly<ProjectileUpgrade>(log) > 0, c.bullets);
        EXPECT_EQ(sounds > 0, c.sound);
        craft->stopFire();
        craft->removeFromParent(true);
        model()->setFighter(nullptr);
        // Releases what this case left in the autorelease pool before the next craft is made.
        eng::AutoreleasePool::current().drain();
    }
}

TEST_F(FighterTest, StopFireClearsTheCraftsShotsInFlight) {
    Fighter1* craft = makeCraft();
    craft->resumeFire();
    runFrames(30);
    ASSERT_FALSE(model()->getProjectileArray().empty());
    craft->stopFire();
    EXPECT_TRUE(model()->getProjectileArray().empty());
    // A second is longer than the 0.355 s between bursts, so a burst still running or a new one
    // would show up here.
    runFrames(60);
    EXPECT_TRUE(model()->getProjectileArray().empty());
}

TEST_F(FighterTest, SpreadFamilyAddsWingmenThenUpgradesTheirBullets) {
    Fighter1* craft = armed(1, 0);
    craft->setUpgrade(1);
    auto wingmen = extensionsOf<WingmanExtension>(craft);
    ASSERT_EQ(wingmen.size(), 2u);
    EXPECT_EQ(wingmen[0]->offset, Vec2(-80, -20));
    EXPECT_FLOAT_EQ(wingmen[0]->angle, -5);
    EXPECT_EQ(wingmen[1]->offset, Vec2(80, -20));
    EXPECT_FLOAT_EQ(wingmen[1]->angle, 5);
    EXPECT_EQ(wingmen[0]->getPosition(), craft->getPosition() + Vec2(-80, -20));
    // The joint is what pulls the wingman after the craft, and it needs the body to act on.
    ASSERT_NE(wingmen[0]->body, nullptr);
    ASSERT_NE(wingmen[0]->mouseJoint, nullptr);
    craft->setUpgrade(2);
    // Level 2 brings no new wingmen; the second pair comes at level 3, further out and further
    // back.
    EXPECT_EQ(craft->extensions.size(), 2u);
    craft->setUpgrade(3);
    wingmen = extensionsOf<WingmanExtension>(craft);
    ASSERT_EQ(wingmen.size(), 4u);
    EXPECT_EQ(wingmen[2]->offset, Vec2(-140, -40));
    EXPECT_FLOAT_EQ(wingmen[2]->angle, -15);
    EXPECT_EQ(wingmen[3]->offset, Vec2(140, -40));
    for (auto* w : wingmen) EXPECT_EQ(w->upgraded, 0);
    craft->setUpgrade(4);
    // These are the pointers taken at level 3, so level 4 has to upgrade the existing wingmen in
    // place and not replace them.
    for (auto* w : wingmen) EXPECT_EQ(w->upgraded, 1);
    EXPECT_EQ(model()->fighterWeaponType, 1);
    EXPECT_EQ(model()->fighterWeaponUpgrade, 4);
}

TEST_F(FighterTest, LaserFamilyAddsBeamAndOrbitersAndWidensTheBeam) {
    Fighter1* craft = armed(2, 1);
    ASSERT_EQ(craft->extensions.size(), 2u);
    // The beam comes first in the list and the orbiter second; other tests here pick them by these
    // indices.
    auto* beam = dynamic_cast<LaserExtension*>(craft->extensions[0].get());
    ASSERT_NE(beam, nullptr);
    EXPECT_NE(dynamic_cast<OrbitersExtension*>(craft->extensions[1].get()), nullptr);
    EXPECT_EQ(beam->upgraded, 0);
    EXPECT_EQ(beam->hitShape, nullptr);
    for (int level = 2; level <= 4; ++level) {
        craft->setUpgrade(level);
        // The beam counts its own steps from 0, one behind the craft's level: level 2 gives 1 and
        // level 4 gives 3.
        EXPECT_EQ(beam->upgraded, level - 1);
    }
    EXPECT_EQ(extensionsOf<OrbitersExtension>(craft).size(), 2u);
    EXPECT_EQ(craft->extensions.size(), 3u);
}

TEST_F(FighterTest, HomingFamilyAddsATrainOfDrones) {
    Fighter1* craft = armed(3, 1);
    auto drones = extensionsOf<DronesExtension>(craft);
    ASSERT_EQ(drones.size(), 1u);
    EXPECT_EQ(drones[0]->follower, craft);
    EXPECT_EQ(drones[0]->trailDistance, 140);
    EXPECT_FLOAT_EQ(drones[0]->spinSpeed, 180);
    craft->setUpgrade(2);
    EXPECT_EQ(craft->extensions.size(), 1u);
    craft->setUpgrade(3);
    drones = extensionsOf<DronesExtension>(craft);
    ASSERT_EQ(drones.size(), 2u);
    // The drones form a chain: the second follows the first, not the craft, so it trails 140 + 120
    // = 260 path points behind the craft, spinning the other way.
    EXPECT_EQ(drones[1]->follower, drones[0]);
    EXPECT_EQ(drones[1]->trailDistance, 120);
    EXPECT_FLOAT_EQ(drones[1]->spinSpeed, -180);
    craft->setUpgrade(4);
    for (auto* d : drones) EXPECT_EQ(d->upgraded, 1);
}

TEST_F(FighterTest, SwitchingFamilyRebuildsItsAddOnsAtTheSameLevel) {
    Fighter1* craft = armed(1, 3);
    ASSERT_EQ(extensionsOf<WingmanExtension>(craft).size(), 4u);
    const int bodiesWithWingmen = bodyCount();
    // The result tells whether the family changed. Asking again for the family already held
    // returns false and must leave the add-ons alone.
    EXPECT_TRUE(craft->laserBeamWeapon());
    EXPECT_FALSE(craft->laserBeamWeapon());
    EXPECT_EQ(craft->upgrade, 3);
    EXPECT_EQ(extensionsOf<WingmanExtension>(craft).size(), 0u);
    // Exactly four fewer also means that the beam and the orbiters bring no bodies of their own.
    EXPECT_EQ(bodyCount(), bodiesWithWingmen - 4);  // the wingmen's bodies went with them
    ASSERT_EQ(craft->extensions.size(), 3u);
    EXPECT_EQ(dynamic_cast<LaserExtension*>(craft->extensions[0].get())->upgraded, 2);
    EXPECT_EQ(model()->fighterWeaponType, 2);
    EXPECT_EQ(model()->fighterWeaponUpgrade, 3);
}

TEST_F(FighterTest, WeaponIsRestoredFromTheGameStateHalfASecondIn) {
    model()->fighterWeaponType = 3;
    model()->fighterWeaponUpgrade = 3;
    Fighter1* craft = makeCraft();
    // 29 frames are 0.483 s, just short of the restore; the two after them make 0.517 s, just past
    // it.
    runFrames(29);
    EXPECT_TRUE(craft->extensions.empty());
    runFrames(2);
    EXPECT_EQ(craft->weaponType, 3);
    EXPECT_EQ(craft->upgrade, 3);
    EXPECT_EQ(extensionsOf<DronesExtension>(craft).size(), 2u);
}

TEST_F(FighterTest, DamagedSavedLevelGivesNoFreeBoost) {
    model()->fighterWeaponType = 1;
    // A raise at level 4 turns into a boost, so a saved 9 must be cut to 4 before it is applied.
    // Otherwise the surplus levels would start one.
    model()->fighterWeaponUpgrade = 9;
    Fighter1* craft = makeCraft();
    runFrames(31);
    EXPECT_EQ(craft->upgrade, 4);
    EXPECT_FLOAT_EQ(craft->boostTimer, 0);
    EXPECT_EQ(extensionsOf<WingmanExtension>(craft).size(), 4u);
}

TEST_F(FighterTest, LevelFourPickupBoostsCraftAndEveryAddOn) {
    Fighter1* craft = armed(1, 4);
    craft->resumeFire();
    runFrames(30);
    // Laid right on the craft, so the next frame collects it.
    ASSERT_NE(PI_GUN_FLUSH::dropItemAtPosition(craft->getPosition()), nullptr);
    runFrames(1);
    EXPECT_EQ(craft->upgrade, 4);
    // The 0.05 s allow the craft's timer to have run for up to three frames of 1/60 s, while the
    // add-ons must still hold the full 10.
    EXPECT_NEAR(craft->boostTimer, 10, 0.05f);
    for (auto& e : craft->extensions) EXPECT_FLOAT_EQ(e->boostTimer, 10);
    // Boosted, the gun fires one salvo every 0.075 s without pause.
    const std::vector<int> salvos = soundFrames(kGunSound, 200, kStep);
    // One second holds about 13 salvos at 0.075 s. The unboosted pause between bursts would show
    // up as a gap of 41 frames.
    ASSERT_GE(salvos.size(), 12u);
    for (size_t i = 1; i < salvos.size(); ++i) EXPECT_NEAR(salvos[i] - salvos[i - 1], 15, 1);
}

TEST_F(FighterTest, AddOnsAbsorbBulletsTheBeamDoesNot) {
    Fighter1* craft = armed(1, 1);
    const Vec2 wingman = craft->extensions[0]->getPosition();
    EXPECT_TRUE(craft->projectileHitExtension(wingman + Vec2(10, -10)));
    // The wingman's picture is 40 points wide, so 17 to the side is still on the picture but
    // already outside its hit shape.
    EXPECT_FALSE(craft->projectileHitExtension(wingman + Vec2(17, 0)));
    // Only add-ons are asked, and the wingmen stand 80 points to either side, so the craft's own
    // centre is a miss.
    EXPECT_FALSE(craft->projectileHitExtension(craft->getPosition()));

    Fighter1* laser = armed(2, 1);
    // The beam stands on the craft's nose; only the orbiter (at the craft until it moves) absorbs.
    EXPECT_FALSE(laser->projectileHitExtension(laser->getPosition() + Vec2(0, 300)));
    EXPECT_TRUE(laser->projectileHitExtension(laser->extensions[1]->getPosition()));
}

TEST_F(FighterTest, DestroyedCraftScattersOnePickupPerLevel) {
    // clang-format off
    struct Case { int level; };
    // clang-format on
    for (const Case c : {Case{0}, Case{3}}) {
        SCOPED_TRACE(c.level);
        Fighter1* craft = armed(1, c.level);
        const size_t before = layer()->getChildrenCount();
        craft->fighterExpo();
        // The play count runs on across the cases: one explosion for the first craft, a second for
        // the next.
        EXPECT_EQ(soundsPlayed("Sounds/fighterExpo.wav"), c.level == 0 ? 1 : 2);
        std::vector<DropItem*> drops;
        for (eng::Node* child : layer()->getChildren())
            if (auto* item = dynamic_cast<PI_GUN_FLUSH*>(child)) drops.push_back(item);
        // Pickups stay on the layer between cases, so the level 0 case, which drops none, has to
        // come first for this count to hold.
        ASSERT_EQ(static_cast<int>(drops.size()), c.level);
        (void)before;
        for (int i = 0; i < c.level; ++i) {
            // The pickups lie on an arc of radius 200 around (320, 600), going clockwise from the
            // right. At level 3 the angles are 0, -45 and -90 degrees, which gives about (520,
            // 600), (461, 459) and (320, 400).
            const double a = i * -M_PI / (c.level + 1);
            EXPECT_NEAR(drops[i]->getPositionX(), 320 + 200 * std::cos(a), 0.01);
            EXPECT_NEAR(drops[i]->getPositionY(), 600 + 200 * std::sin(a), 0.01);
        }
        EXPECT_FALSE(craft->firing);
        craft->removeFromParent(true);
        model()->setFighter(nullptr);
    }
}

}  // namespace
