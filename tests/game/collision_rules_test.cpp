// The battle's rules: shots against enemies, bullets against the craft and its add-ons, body
// contact, the bomb, death, respawn, game over and the end of a mission.
#include <gtest/gtest.h>

#include "battle/BattleRoster.h"
#include "battle/GameOverLayer.h"
#include "battle/MissionCompleteLayer.h"
#include "effects/ParticleBombExploding.h"
#include "effects/ParticleHit.h"
#include "enemies/jets/ET_JET.h"
#include "enemies/jets/ET_JET_01.h"
#include "engine/actions/ActionManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/MotionStreak.h"
#include "player/EnemyProjectile.h"
#include "player/EnemyProjectile4.h"
#include "player/Fighter1.h"
#include "player/Projectile.h"
#include "squadron_fixture.h"

using eng::Vec2;
using rules_test::RulesTest;

namespace {

// A craft whose add-ons are one circle of radius 16 at a fixed point.
class ShieldedFighter : public Fighter1 {
public:
    // Held in the same coordinates as the bullets. SetUp parks it at (-100, -100), clear of the
    // fight, so add-ons play no part until a test moves this point.
    Vec2 shieldAt;
    bool projectileHitExtension(const Vec2& p) override { return p.distance(shieldAt) <= 16; }
};

// Each test starts with a craft that can be hit at (320, 200), with three lives and three bombs.
// Tests of a single pass call collisionDetection() themselves, while tests that depend on time
// call runBattle() and then step frames.
class CollisionTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // craft_ holds its own reference beside the layer's, so a test can still read hp and
        // parent after the craft has been destroyed and taken off the layer.
        craft_ = new ShieldedFighter();
        ASSERT_TRUE(craft_->init());
        craft_->autorelease();
        craft_->blinkDone();  // past the opening invincibility
        craft_->shieldAt = Vec2(-100, -100);
        craft_->setPosition(320, 200);
        layer()->addChild(craft_.get(), 10);
        model()->setFighter(craft_.get());
        model()->setFighterLife(3);
        model()->setFighterBomb(3);
    }

    // A round enemy (64 x 48 picture: radius 32) on the battle layer.
    EnemyAircraft* enemyAt(const Vec2& at, float hp, float fullHp = -1) {
        // Current and full hit points are set apart because they serve different rules: shots wear
        // down the first, ramming costs the craft half of the second. A negative fullHp makes them
        // equal.
        auto* enemy = new EnemyAircraft();
        EXPECT_TRUE(enemy->initWithFile("Images/enemy.png"));
        enemy->autorelease();
        enemy->setPosition(at);
        enemy->setHitPoints(hp);
        enemy->setFullHitPoints(fullHp < 0 ? hp : fullHp);
        enemy->setScore(100);
        enemy->enterBattle(layer(), 5);
        enemy->defineShape();
        return enemy;
    }
    // The layer's child of class T at z 20, where the end of a battle shows; null if none.
    template <class T>
    T* endOverlay() {
        // Both the class and the depth must match, so an overlay of the right kind at another z
        // order counts as absent.
        for (eng::Node* child : layer()->getChildren())
            if (auto* overlay = dynamic_cast<T*>(child); overlay && child->getZOrder() == 20) return overlay;
        return nullptr;
    }
    static Projectile* shotAt(const Vec2& at, int damage) {
        // New shots join the end of the array and the pass walks it from the end, so the shot
        // created last is tested first. Several tests rely on this when they choose the order of
        // their shotAt calls.
        Projectile* shot = Projectile::createProjectileAtPostion(at, 0);
        shot->damage = damage;
        return shot;
    }
    static EnemyProjectile* bulletAt(const Vec2& at) {
        // The target lies 10 points straight below the start, so the bullet heads down.
        return EnemyProjectile::createProjectileAtPostion(at, at + Vec2(0, -10));  // 20 damage
    }
    static bool listed(const EnemyAircraft* e) {
        // Being listed is not the same as not being removed: an enemy taken off during a walk
        // stays in the list until that walk ends.
        const auto& list = enemies();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    static std::vector<Vec2> hitFlashes() {
        std::vector<Vec2> at;
        // Flashes are looked up in the shared particle batch, which outlives the enemies, so a
        // test that counts them for several cases has to empty the batch in between.
        for (eng::Node* n : model()->getParticleBatchNode2()->getChildren())
            if (dynamic_cast<ParticleHit*>(n)) at.push_back(n->getPosition());
        return at;
    }
    void runBattle() {
        // An interval of 0 runs both callbacks every frame. The first finds the hits and the
        // second moves the script on and runs down its hold, so tests that check the scroll
        // position or the hold over time need this call first.
        layer()->schedule([this](float) { layer()->collisionDetection(); }, "collisions", 0);
        layer()->schedule([this](float dt) { layer()->spawnsEnemy(dt); }, "spawner", 0);
    }

    eng::RefPtr<ShieldedFighter> craft_;
};

}  // namespace

TEST_F(CollisionTest, TwoShotsOfTwentyDestroyThirtyAndAThirdPassesOn) {
    EnemyAircraft* enemy = enemyAt(Vec2(300, 600), 30);
    // Destroying the enemy takes it off the layer and out of the roster, so this reference keeps
    // it readable for the checks below.
    eng::RefPtr<EnemyAircraft> keep(enemy);
    model()->setTotalScore(0);
    Projectile* third = shotAt(Vec2(300, 590), 20);  // tested last: the array is walked backwards
    // The last two shots are tested first: 30 - 20 leaves 10, and the next 20 destroys the enemy.
    // The shot created first then finds nothing to hit and must be the one left in the array.
    shotAt(Vec2(300, 600), 20);
    shotAt(Vec2(305, 610), 20);
    layer()->collisionDetection();
    EXPECT_TRUE(enemy->isRemoved());
    EXPECT_FALSE(listed(enemy));
    EXPECT_EQ(hitFlashes().size(), 1u) << "the first shot shows a hit, the second destroys";
    EXPECT_EQ(soundsPlayed("Sounds/enemyHit.wav"), 1);
    EXPECT_EQ(model()->getTotalScore(), 100);
    ASSERT_EQ(model()->getProjectileArray().size(), 1u);
    EXPECT_EQ(model()->getProjectileArray()[0].get(), third);
}

TEST_F(CollisionTest, EnemiesTakenOffDuringAWalkLeaveWhenTheOutermostWalkEnds) {
    BattleRoster& roster = BattleRoster::current();
    eng::RefPtr<EnemyAircraft> a(enemyAt(Vec2(100, 800), 10));
    eng::RefPtr<EnemyAircraft> b(enemyAt(Vec2(200, 800), 10));
    eng::RefPtr<EnemyAircraft> c(enemyAt(Vec2(300, 800), 10));
    {
        // Walks nest. Removals made while one is open are merely flagged, because dropping an
        // entry at once would shift the indices the walk is still using.
        BattleRoster::EnemyWalk outer(roster);
        // Takes off the last entry in the outer walk and the first in the inner one, so the check
        // after the inner walk shows that its end does not yet shorten the list, whichever walk
        // the removal came from.
        c->removeEnemyAircraftAnimated(false);
        {
            BattleRoster::EnemyWalk inner(roster);
            a->removeEnemyAircraftAnimated(false);
        }
        // The walk's indices hold still: both stay listed, flagged as leaving.
        EXPECT_EQ(enemies().size(), 3u);
        EXPECT_TRUE(roster.isLeaving(a.get()));
        EXPECT_TRUE(roster.isLeaving(c.get()));
        EXPECT_FALSE(roster.isLeaving(b.get()));
    }
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_EQ(enemies()[0].get(), b.get());
    // The flag goes together with the list entry, so an enemy that has left no longer counts as
    // leaving.
    EXPECT_FALSE(roster.isLeaving(a.get()));
    b->removeEnemyAircraftAnimated(false);  // outside a walk it goes at once
    EXPECT_TRUE(enemies().empty());
}

// Shots and bullets spent in the pass stay listed, marked, until it ends: a spent shot meets
// no second enemy, the next enemy gets the next shot down the list, and afterwards the lists
// keep the others in their order.
TEST_F(CollisionTest, ShotsSpentInThePassLeaveWhenItEndsKeepingTheOthersOrder) {
    // Enemies too are walked from the end. The second one, with 15 hit points, uses up the two
    // highest shots of 10. The first, with 5, then skips farHigh, which is far off, and takes low.
    // That leaves farLow and farHigh, in that order.
    eng::RefPtr<EnemyAircraft> first(enemyAt(Vec2(300, 600), 5));    // walked second
    eng::RefPtr<EnemyAircraft> second(enemyAt(Vec2(300, 600), 15));  // walked first
    Projectile* farLow = shotAt(Vec2(50, 100), 1);
    Projectile* low = shotAt(Vec2(300, 600), 10);
    Projectile* farHigh = shotAt(Vec2(600, 100), 1);
    shotAt(Vec2(300, 600), 10);
    shotAt(Vec2(300, 600), 10);
    EnemyProjectile* missing = bulletAt(Vec2(100, 700));
    EnemyProjectile* hitting = bulletAt(Vec2(320, 200));
    EnemyProjectile* lastMissing = bulletAt(Vec2(500, 700));
    {
        // Opening a walk around the pass makes the pass's own walk an inner one, so the spent
        // shots are still in the array and their marks can be checked before the list is tidied.
        BattleRoster::ShotWalk walk(BattleRoster::current());
        layer()->collisionDetection();
        EXPECT_EQ(model()->getProjectileArray().size(), 5u) << "held still until the outer walk ends";
        EXPECT_TRUE(low->isLeavingList());
        EXPECT_TRUE(hitting->isLeavingList());
    }
    EXPECT_FALSE(listed(second.get())) << "the two highest shots";
    EXPECT_FALSE(listed(first.get())) << "the next one down";
    // The mark belongs to the time on the list and must be cleared when the shot leaves it.
    EXPECT_FALSE(low->isLeavingList());
    const auto& shots = model()->getProjectileArray();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].get(), farLow);
    EXPECT_EQ(shots[1].get(), farHigh);
    const auto& bullets = model()->getEnemyProjectileArray();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0].get(), missing);
    EXPECT_EQ(bullets[1].get(), lastMissing);
}

TEST_F(CollisionTest, AnEnemyShotDownInThePassIsNotRammedLaterInIt) {
    // With full hit points of 1000, ramming would cost the craft 500, more than it has. The
    // enemy's 10 current hit points fall to the single shot of 20, so any loss of hp shows that
    // the wreck was still tested for contact.
    eng::RefPtr<EnemyAircraft> enemy(enemyAt(Vec2(320, 200), 10, 1000));  // on the craft
    shotAt(Vec2(320, 200), 20);
    const float hp = craft_->hp;
    layer()->collisionDetection();
    EXPECT_FALSE(listed(enemy.get()));
    EXPECT_EQ(craft_->hp, hp) << "a wreck from the shot phase costs the craft nothing";
}

TEST_F(CollisionTest, HitsUseTheEnemysShapeAndRotation) {
    struct Case {
        const char* name;
        bool polygon;
        float rotation;
        Vec2 shot;
        bool hit;
        Vec2 flash;  // where the hit shows
    };
    // The circle has radius 32 around (300, 600): the shot at (310, 580) is about 22 away and
    // hits, the one at (340, 630) is 50 away and misses. For a circle the flash takes the shot's x
    // and the enemy's y; for a polygon it sits at the shot itself.
    const Case cases[] = {
        {"circle: at the enemy's height", false, 0, Vec2(310, 580), true, Vec2(310, 600)},
        {"circle: outside", false, 0, Vec2(340, 630), false, Vec2()},
        {"bar: at the shot", true, 0, Vec2(340, 603), true, Vec2(340, 603)},
        {"bar: above it", true, 0, Vec2(300, 640), false, Vec2()},
        {"bar turned upright", true, 90.7f, Vec2(300, 640), true, Vec2(300, 640)},
        {"bar turned upright, beside it", true, 90.7f, Vec2(340, 603), false, Vec2()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 1000 hit points the enemy survives a shot of 50, so a hit shows as a flash and a
        // loss that can be measured instead of a removal.
        EnemyAircraft* enemy = enemyAt(Vec2(300, 600), 1000);
        if (c.polygon) {
            auto* bar = new b2PolygonShape();
            // SetAsBox takes half sizes, so the bar reaches 50 to each side and 5 up and down.
            // Upright at 90.7 degrees, a shot 40 above the centre is about 0.5 off the bar's axis
            // and hits, while one 40 to the side is far beyond the 5.
            bar->SetAsBox(50, 5);  // 100 x 10 points, lying across
            enemy->setHitShape(bar);
        }
        enemy->setRotation(c.rotation);
        shotAt(c.shot, 50);
        layer()->collisionDetection();
        EXPECT_FLOAT_EQ(enemy->hitPoints(), c.hit ? 950 : 1000);
        const auto flashes = hitFlashes();
        ASSERT_EQ(flashes.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(flashes[0], c.flash);
        }
        enemy->removeEnemyAircraftAnimated(false);
        model()->getParticleBatchNode2()->removeAllChildren(true);
        // A shot that missed is still flying and would hit the next case's enemy. No walk is open
        // here, so each removal shortens the array at once and the loop comes to an end.
        while (!model()->getProjectileArray().empty())
            model()->getProjectileArray().back()->removeProjectileAnimated(false);
    }
}

TEST_F(CollisionTest, JetWithoutHitPointsDiesAtTheFirstHit) {
    addPath("line", {Vec2(300, 700), Vec2(300, -100)});
    // The entry gives no hit point value, so the jet has nothing to wear down and the first shot
    // must both destroy it and pay its score. The path has to be registered before the jet that
    // names it is made.
    auto* jet = ET_JET_01::enemyAircraftWithInfo(entry({{"path", "line"}, {"score", "70"}}), nullptr);
    eng::RefPtr<EnemyAircraft> keep(jet);
    shotAt(jet->getPosition(), 50);
    layer()->collisionDetection();
    EXPECT_TRUE(jet->isRemoved());
    EXPECT_EQ(model()->getTotalScore(), 70);
}

TEST_F(CollisionTest, EnemyBulletsAreAbsorbedByAddOnsThenHitTheCraft) {
    // The first bullet is about 2.8 from this point, well inside the add-on's radius of 16, so it
    // disappears without costing hp. Just one bullet of 20 reaches the craft: 200 becomes 180.
    craft_->shieldAt = Vec2(250, 180);
    bulletAt(Vec2(252, 182));  // on the add-on
    bulletAt(Vec2(320, 210));  // on the craft
    bulletAt(Vec2(320, 300));  // misses both
    layer()->collisionDetection();
    EXPECT_FLOAT_EQ(craft_->hp, 180);
    ASSERT_EQ(model()->getEnemyProjectileArray().size(), 1u);
    EXPECT_EQ(model()->getEnemyProjectileArray()[0]->getPosition(), Vec2(320, 300));
}

TEST_F(CollisionTest, ContactCostsHalfTheFullHitPointsPerFrameExceptForGroundUnits) {
    // clang-format off
    struct Case { const char* name; bool ground; float lossPerFrame; };
    // The enemy's full hit points are 100, so contact costs the craft 50 a pass. The enemy loses
    // 200 a pass in return, which takes it from 1000 to 600 over two passes.
    const Case cases[] = {{"jet", false, 50}, {"ground unit", true, 0}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        craft_->setHp(200);
        EnemyAircraft* enemy = enemyAt(Vec2(330, 230), 1000, 100);
        // This switches off ramming in both directions, so neither side loses anything by
        // touching. Bullets are not affected.
        enemy->setNoContact(c.ground);
        layer()->collisionDetection();
        layer()->collisionDetection();
        EXPECT_FLOAT_EQ(craft_->hp, 200 - 2 * c.lossPerFrame);
        EXPECT_FLOAT_EQ(enemy->hitPoints(), c.ground ? 1000 : 600);
        bulletAt(Vec2(320, 200));  // its bullets hurt either way
        layer()->collisionDetection();
        // The third pass adds one more contact and one bullet: the jet case ends at 200 - 150 - 20
        // = 30 and the ground case at 180.
        EXPECT_FLOAT_EQ(craft_->hp, 200 - 3 * c.lossPerFrame - 20);
        // Enemies of earlier cases must go, or they would ram the craft during the next one.
        enemy->removeEnemyAircraftAnimated(false);
    }
    // A tough raider rams with the hit points its entry gave, not the doubled ones.
    craft_->setHp(200);
    EnemyAircraft* raider = ET_JET::createJetOfKind("ET_JET_HE343", entry({{"hit_point", "10"}}), nullptr);
    raider->stopAllActions();
    raider->setPosition(320, 200);
    layer()->collisionDetection();
    // Half of the entry's 10 is 5. Had the doubled 20 been used, the craft would be down to 190.
    EXPECT_FLOAT_EQ(craft_->hp, 195);
    EXPECT_TRUE(raider->isRemoved()) << "200 a frame destroys its 20";
}

TEST_F(CollisionTest, LastBulletDestroysTheCraftAndEndsThePass) {
    // The bullet does 20 damage to 15 hp, and the result stops at 0 instead of going to -5.
    craft_->setHp(15);
    bulletAt(Vec2(320, 300));  // tested after the fatal one: stays
    bulletAt(Vec2(320, 200));
    layer()->collisionDetection();
    EXPECT_EQ(craft_->hp, 0);
    EXPECT_EQ(model()->getFighter(), nullptr);
    EXPECT_EQ(craft_->getParent(), nullptr);
    EXPECT_EQ(model()->getEnemyProjectileArray().size(), 1u);
    EXPECT_EQ(model()->getFighterLife(), 2);
    // Losing a craft holds the script for three seconds, the time until the next one appears.
    EXPECT_FLOAT_EQ(layer()->spawnHoldTime(), 3);
}

TEST_F(CollisionTest, BombHitsEveryEnemyTwelveThousandAndHoldsTheScript) {
    runBattle();
    layer()->script().setScrollPosition(100);
    // The bomb's 12000 is spread over 4 seconds, or 240 frames, which makes 50 a frame. One enemy
    // starts 100 above the total and the other 100 below it, so exactly one of them should
    // survive.
    EnemyAircraft* tough = enemyAt(Vec2(100, 800), 12100);
    EnemyAircraft* weak = enemyAt(Vec2(500, 800), 11900);
    eng::RefPtr<EnemyAircraft> keepTough(tough), keepWeak(weak);
    layer()->bombTrigger();
    EXPECT_EQ(soundsPlayed("Sounds/bomb.wav"), 1);
    EXPECT_EQ(sparksCount(), 1u);  // the first blast at once
    // Fired after the trigger, so a single sweep at the moment of the bomb would miss it.
    bulletAt(Vec2(320, 700));
    runFrames(1);
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty()) << "bullets are swept every frame";
    // With the frame before, this makes 73 frames, or about 1.22 s, just past the second blast.
    runFrames(72);
    int blasts = 0;
    for (eng::Node* n : model()->getParticleBatchNode2()->getChildren())
        if (dynamic_cast<ParticleBombExploding*>(n)) ++blasts;
    EXPECT_EQ(blasts, 2) << "a second blast 1.2 s later";
    runFrames(4 * 60);
    EXPECT_TRUE(weak->isRemoved());
    EXPECT_FALSE(tough->isRemoved());
    EXPECT_NEAR(tough->hitPoints(), 100, 51);  // 12000 over the four seconds, one frame's worth
    // The script scrolls 0.5 a frame. Of the 313 frames run, 240 are held, which leaves 73 and a
    // position of 136.5.
    EXPECT_NEAR(layer()->script().scrollPosition(), 100 + 0.5f * (1 + 72 + 240 - 240), 0.5f) << "held for 4 s";
    const float left = tough->hitPoints();
    runFrames(30);
    EXPECT_FLOAT_EQ(tough->hitPoints(), left) << "the bomb is over";
}

// The sweep takes every bullet out of its batch, its flight and the list at once, and hands
// them to the pool newest first, as bullets leaving one by one did: the next bullet of a
// kind is the oldest one swept.
TEST_F(CollisionTest, BombSweepsBulletsOutOfEveryBatchIntoThePool) {
    runBattle();
    // Plain pointers are enough, because swept bullets go to the pool instead of being freed, and
    // the last checks compare these addresses with the bullets handed out next.
    std::vector<ProjectileBase*> plain, fast;
    for (int i = 0; i < 5; ++i) {
        plain.push_back(bulletAt(Vec2(100 + 40.0f * i, 700)));
        // The second kind is drawn from a batch of its own, so the sweep has to empty more than
        // one parent.
        fast.push_back(EnemyProjectile4::createProjectileAtPostion(Vec2(100 + 40.0f * i, 600), Vec2(320, 0)));
    }
    Projectile* own = shotAt(Vec2(320, 100), 1);
    runFrames(1);
    eng::Node* plainBatch = plain[0]->getParent();
    eng::Node* fastBatch = fast[0]->getParent();
    ASSERT_NE(plainBatch, nullptr);
    ASSERT_NE(fastBatch, plainBatch);
    layer()->bombTrigger();
    runFrames(1);
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
    EXPECT_TRUE(plainBatch->getChildren().empty());
    EXPECT_TRUE(fastBatch->getChildren().empty());
    for (ProjectileBase* bullet : plain) {
        EXPECT_EQ(bullet->getParent(), nullptr);
        EXPECT_EQ(bullet->getBatch(), nullptr);
        // A bullet left with its flight action would keep moving while it waits in the pool.
        EXPECT_EQ(bullet->getActionManager().numberOfRunningActionsInTarget(bullet), 0u);
    }
    EXPECT_NE(own->getParent(), nullptr) << "the craft's shots fly on";
    runFrames(1);  // the frame's auto-releases let go
    // The pool hands out what came back last. The sweep returns bullets 4, 3, 2, 1, 0, so the next
    // one made is number 0, and each kind has its own such order.
    EXPECT_EQ(bulletAt(Vec2(320, 700)), plain.front());
    EXPECT_EQ(EnemyProjectile4::createProjectileAtPostion(Vec2(320, 600), Vec2(320, 0)), fast.front());
}

TEST_F(CollisionTest, ASecondBombRestartsTheHoldWithoutDoublingTheDamage) {
    runBattle();
    layer()->script().setScrollPosition(100);
    // Enough hit points to outlast both bombs, so the damage rate can be measured throughout.
    EnemyAircraft* tough = enemyAt(Vec2(100, 800), 100000);
    eng::RefPtr<EnemyAircraft> keep(tough);
    layer()->bombTrigger();
    runFrames(120);
    const float before = tough->hitPoints();
    layer()->bombTrigger();
    // The hold is set back to 4 seconds and not added to the 2 still left from the first bomb.
    EXPECT_FLOAT_EQ(layer()->spawnHoldTime(), 4);
    runFrames(60);
    // 60 frames at 50 make 3000. Two bombs working at once would give 6000.
    EXPECT_NEAR(before - tough->hitPoints(), 3000, 51) << "one bomb's damage a second, not two";
    // 235 frames after the second trigger, just short of its 240, the script must not have moved.
    // After 60 more it has had about 55 free frames, or some 27 points of scroll.
    runFrames(175);
    EXPECT_NEAR(layer()->script().scrollPosition(), 100, 1) << "held for 4 s after the second bomb";
    runFrames(60);
    EXPECT_GT(layer()->script().scrollPosition(), 110);
}

TEST_F(CollisionTest, DeathCostsALifeAndTheWeaponAndANewCraftComesBackFiring) {
    runBattle();
    // The craft follows its body, so it is hit at (150, 300) and not where SetUp placed it.
    b2Body* body = addFighterBody(Vec2(150, 300), craft_.get());
    layer()->createShipTrail();
    model()->fighterWeaponType = 1;
    model()->fighterWeaponUpgrade = 2;
    model()->setCheckPointGameDifficulty("");
    craft_->setHp(10);
    bulletAt(Vec2(150, 300));  // where the body puts the craft
    runFrames(1);
    EXPECT_EQ(model()->getFighter(), nullptr);
    EXPECT_EQ(model()->getFighterLife(), 2);
    EXPECT_EQ(model()->fighterWeaponType, 0);
    EXPECT_EQ(model()->fighterWeaponUpgrade, 0);
    EXPECT_EQ(model()->getCheckPointGameDifficulty(), "easy");
    EXPECT_EQ(layer()->shipTrail(), nullptr);
    // The body outlives the craft, so its pointer to the craft has to be cleared. Otherwise it
    // would refer to a craft that is gone until the next one takes the body over.
    EXPECT_EQ(body->GetUserData().pointer, 0u);
    EXPECT_EQ(layer()->craftBody(), body);

    // The craft returns after 3 s, or 180 frames. This stops at frame 179, and the next step goes
    // to 182.
    runFrames(178);
    EXPECT_EQ(model()->getFighter(), nullptr);
    EXPECT_GT(layer()->spawnHoldTime(), 0);
    runFrames(3);
    Fighter* next = model()->getFighter();
    ASSERT_NE(next, nullptr);
    // craft_ still keeps the old craft alive, so its address cannot have been reused and a
    // different pointer really means a new craft.
    EXPECT_NE(next, craft_.get());
    EXPECT_TRUE(next->firing);
    EXPECT_EQ(layer()->spawnHoldTime(), 0);
    EXPECT_NE(layer()->shipTrail(), nullptr);
    EXPECT_NEAR(next->getPosition().distance(Vec2(150, 300)), 0, 0.5f) << "it takes the body's place";
}

TEST_F(CollisionTest, LastLifeRecordsTheScoreThenShowsZeroAndGameOver) {
    runBattle();
    addFighterBody(Vec2(320, 200), craft_.get());
    model()->setFighterLife(1);
    model()->setTotalScore(5000);
    model()->checkPointTotalScore = 4000;
    craft_->setHp(10);
    bulletAt(Vec2(320, 200));
    runFrames(1);
    // The score must be stored before it is cleared. In the other order the table would receive 0.
    EXPECT_EQ(eng::KeyValueStore::instance().getIntegerForKey(DataModel::highScoreKey("easy", 1), 0), 5000);
    EXPECT_EQ(model()->getTotalScore(), 0);
    EXPECT_EQ(model()->checkPointTotalScore, 0);
    // Frame 180 is the last one without an overlay. Game over follows within the next two, after
    // the same delay as a respawn.
    runFrames(179);
    EXPECT_EQ(layer()->battleEnd(), GameScene::BattleEnd::None);
    EXPECT_EQ(endOverlay<GameOverLayer>(), nullptr);
    runFrames(2);
    EXPECT_EQ(layer()->battleEnd(), GameScene::BattleEnd::GameOver);
    ASSERT_NE(endOverlay<GameOverLayer>(), nullptr);
    EXPECT_EQ(endOverlay<GameOverLayer>()->getTitleLabel()->getString(), "GAME OVER");
    EXPECT_EQ(model()->getFighter(), nullptr);
    EXPECT_FALSE(layer()->isTouchEnabled());
    // More than 3 s have passed since the craft was lost, so a hold that was running down would be
    // 0 by now.
    EXPECT_FLOAT_EQ(layer()->spawnHoldTime(), 3) << "the script stays held";
}

TEST_F(CollisionTest, MissionEndFliesTheCraftOffAndOnlyTheSixthUpdatesTheTable) {
    // Mission 1 comes first because its check expects an empty table, which the sixth mission's
    // 6000 would spoil.
    for (int mission : {1, 6}) {
        SCOPED_TRACE(mission);
        model()->gameMission = mission;
        // The first round ends with the craft gone, so the second needs a new one.
        if (!model()->getFighter()) {
            auto* craft = Fighter1::create();
            craft->setPosition(320, 200);
            layer()->addChild(craft, 10);
            model()->setFighter(craft);
        }
        eng::RefPtr<Fighter> craft(model()->getFighter());
        addFighterBody(Vec2(320, 200), craft.get());
        // Makes sure the guns are running, so that finding them silent afterwards is the work of
        // completeMission().
        craft->resumeFire();
        model()->setTotalScore(1000 * mission);
        // The previous round's result would otherwise still stand and fail the check for None.
        layer()->clearBattleEnd();

        layer()->completeMission();
        EXPECT_EQ(layer()->craftBody(), nullptr);
        EXPECT_FALSE(craft->firing);
        EXPECT_FALSE(layer()->isTouchEnabled());
        // The craft is off the top after one second, at one and a half screen heights. The overlay
        // waits until 1.5 s, which is why 31 more frames follow.
        runFrames(60);
        EXPECT_NEAR(craft->getPositionY(), kHeight * 1.5f, 0.5f);
        EXPECT_EQ(layer()->battleEnd(), GameScene::BattleEnd::None);
        EXPECT_EQ(endOverlay<MissionCompleteLayer>(), nullptr);
        runFrames(31);
        EXPECT_EQ(layer()->battleEnd(), GameScene::BattleEnd::MissionComplete);
        MissionCompleteLayer* overlay = endOverlay<MissionCompleteLayer>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getTitleLabel()->getString(), mission == 6 ? "CONGRATULATIONS!" : "MISSION COMPLETE");
        // Left in place, it would be found by the next round's check that there is no overlay yet.
        overlay->removeFromParent(true);
        EXPECT_EQ(model()->getFighter(), nullptr);
        EXPECT_EQ(craft->getParent(), nullptr);
        const int best = eng::KeyValueStore::instance().getIntegerForKey(DataModel::highScoreKey("easy", 1), 0);
        EXPECT_EQ(best, mission == 6 ? 6000 : 0);
        // Brings the scene manager out of any pause left by the mission's end, so that the next
        // round's frames run.
        eng::SceneManager::instance().resume();
    }
}
