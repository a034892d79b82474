// Pickups: names, placement and edge pushes, icon cycling, what each gives, and expiry.
#include <gtest/gtest.h>

#include "fighter_fixture.h"
#include "player/DropItem.h"
#include "player/PI_BOMB.h"
#include "player/PI_GUN_FLUSH.h"
#include "player/PI_GUN_STRAIGHT.h"
#include "player/PI_LIFE.h"
#include "player/PI_SCORE_01.h"
#include "engine/render/TextureCache.h"
#include "events/BattleLog.h"

using eng::Vec2;
using player_test::PlayerTest;

namespace {

// An item lives on the layer with a physics body and is collected when the craft touches it during
// a frame. Many tests leave the craft out or keep it far away, so an item can age without being
// picked up.
class DropItemTest : public PlayerTest {
protected:
    template <typename T>
    std::vector<T*> itemsOnLayer() {
        // Items come back in the layer's child order, so those dropped first come first. The cast
        // also accepts subclasses, which is how asking for PI_SCORE_01 finds all three medals.
        std::vector<T*> found;
        for (eng::Node* child : layer()->getChildren())
            if (auto* item = dynamic_cast<T*>(child)) found.push_back(item);
        return found;
    }
    static bool showing(const DropItem* item, const char* image) {
        // The cache returns the same texture object for the same file, so comparing pointers tells
        // which picture is shown.
        return item->getTexture() == eng::TextureCache::instance().addImage(image);
    }
    // Puts the craft over the item so the next frame collects it.
    void collect(Fighter* craft, DropItem* item) {
        // Moving the craft collects nothing by itself. The frame that follows is what notices the
        // contact.
        craft->setPosition(item->getPosition());
        runFrames(1);
    }
};

TEST_F(DropItemTest, NamesMakeTheirKindAndNothingElse) {
    // No craft, so PI_LIFE is the repair.
    // clang-format off
    struct Case { const char* name; const char* image; float scale; eng::Color3B tint; };
    // A row with no image stands for a name that must be refused. Matching is exact: lower case, a
    // trailing space, an empty name and an unknown number all give null.
    const Case cases[] = {
        {"PI_GUN_FLUSH", "Images/wingman.png", 1, {}},   {"PI_GUN_STRAIGHT", "Images/orbiter.png", 1, {}},
        {"PI_ASSIST", "Images/drone.png", 1, {}},        {"PI_SCORE_01", "Images/dropitem1.png", 1, {255, 0, 0}},
        {"PI_SCORE_02", "Images/dropitem1.png", 1, {255, 255, 128}},
        {"PI_SCORE_03", "Images/dropitem1.png", 1, {128, 128, 255}},
        {"PI_BOMB", "Images/buttons/bomb.png", 0.5f, {}}, {"PI_LIFE", "Images/hp.png", 1, {}},
        {"pi_bomb", nullptr, 0, {}}, {"PI_BOMB ", nullptr, 0, {}}, {"", nullptr, 0, {}}, {"PI_SCORE_04", nullptr, 0, {}}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused name must not leave a physics body behind, so the count is compared around
        // each creation.
        const int bodies = bodyCount();
        DropItem* item = DropItem::create(c.name, Vec2(300, 500));
        EXPECT_EQ(item != nullptr, c.image != nullptr);
        EXPECT_EQ(bodyCount() - bodies, c.image ? 1 : 0);
        // EXPECT_EQ does not stop the test, so this also guards the lines below against a null
        // item when a valid name fails.
        if (!item || !c.image) continue;
        // The battle log names a pickup by its class: each name needs one of its own.
        EXPECT_STREQ(BattleLog::kindOf(*item), c.name);
        EXPECT_TRUE(showing(item, c.image));
        EXPECT_FLOAT_EQ(item->getScale(), c.scale);
        EXPECT_EQ(item->getColor(), c.tint);
    }
    EXPECT_EQ(DropItem::create(nullptr, Vec2(300, 500)), nullptr);
    auto medals = itemsOnLayer<PI_SCORE_01>();
    ASSERT_EQ(medals.size(), 3u);
    EXPECT_EQ(medals[0]->scoreValue, 250);
    EXPECT_EQ(medals[1]->scoreValue, 700);
    EXPECT_EQ(medals[2]->scoreValue, 1000);
    EXPECT_EQ(medals[1]->getColor(), eng::Color3B(255, 255, 128));
}

TEST_F(DropItemTest, MissingPictureDropsNothing) {
    std::remove((root_ + "/Images/hp.png").c_str());
    // A picture loaded earlier would still come from the cache, so it has to be emptied for the
    // deleted file to be missed.
    eng::TextureCache::instance().removeAllTextures();
    const size_t children = layer()->getChildrenCount();
    EXPECT_EQ(DropItem::create("PI_LIFE", Vec2(300, 500)), nullptr);  // no craft: the repair
    // A failed drop must leave nothing half made on the layer.
    EXPECT_EQ(layer()->getChildrenCount(), children);
}

TEST_F(DropItemTest, PlacedInsideTheScreenAndPushedLeftEdgeFirst) {
    // Edge pushes need a craft in play. Without one the items would just drift.
    placeFighter(Vec2(320, 480));
    // clang-format off
    struct Case { Vec2 drop, placed; };
    // Positions are brought to within 20 points of each edge, each axis on its own: (5, 1010)
    // becomes (20, 940) and (700, -30) becomes (620, 20).
    const Case cases[] = {{{5, 1010}, {20, 940}}, {{700, -30}, {620, 20}}, {{300, 700}, {300, 700}}};
    // clang-format on
    for (const Case& c : cases) {
        DropItem* item = DropItem::create("PI_BOMB", c.drop);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), c.placed);
    }
    auto items = itemsOnLayer<PI_BOMB>();
    // The launch kick is still pending in the first step, so look from the second frame on.
    runFrames(2);
    // In the top-left corner the left edge wins: straight right, slanted up or down.
    const b2Vec2 v = items[0]->body->GetLinearVelocity();
    EXPECT_GT(v.x, 0);
    EXPECT_NE(v.y, 0);
    // Equal speeds on both axes mean a 45 degree diagonal. Whether it goes up or down is left
    // open.
    EXPECT_NEAR(std::fabs(v.x), std::fabs(v.y), 1e-4f);
    const b2Vec2 w = items[1]->body->GetLinearVelocity();
    EXPECT_LT(w.x, 0);
    // Keeps pushing until it leaves the band, never leaving the screen.
    for (int i = 0; i < 300; ++i) {
        runFrames(1);
        for (DropItem* item : items) {
            ASSERT_GT(item->getPositionX(), 0);
            ASSERT_LT(item->getPositionX(), kWidth);
            ASSERT_GT(item->getPositionY(), 0);
            ASSERT_LT(item->getPositionY(), kHeight);
        }
    }
    // After 5 s the item must have come out of the strip along the left edge where it is pushed.
    EXPECT_GT(items[0]->getPositionX(), 40);
}

TEST_F(DropItemTest, WithoutACraftItemsDriftWithoutPushes) {
    // The drop at x = 10 is placed at x = 20, still close enough to the edge to be pushed if a
    // craft were there.
    DropItem* item = DropItem::create("PI_BOMB", Vec2(10, 500));
    runFrames(2);
    const b2Vec2 launched = item->body->GetLinearVelocity();
    runFrames(30);
    const b2Vec2 later = item->body->GetLinearVelocity();
    EXPECT_FLOAT_EQ(later.x, launched.x);  // inside the edge band, yet nothing pushes it
    EXPECT_FLOAT_EQ(later.y, launched.y);
}

TEST_F(DropItemTest, WeaponIconsCycleFromTheirOwnKind) {
    // clang-format off
    struct Case { const char* name; const char* icons[4]; };
    // The three icons form one ring, and an item joins it at its own kind. The fourth column
    // repeats the first, which checks that the ring closes.
    const Case cases[] = {
        {"PI_GUN_FLUSH", {"Images/wingman.png", "Images/orbiter.png", "Images/drone.png", "Images/wingman.png"}},
        {"PI_GUN_STRAIGHT", {"Images/orbiter.png", "Images/drone.png", "Images/wingman.png", "Images/orbiter.png"}},
        {"PI_ASSIST", {"Images/drone.png", "Images/wingman.png", "Images/orbiter.png", "Images/drone.png"}},
    };
    // clang-format on
    std::vector<DropItem*> items;
    for (const Case& c : cases) items.push_back(DropItem::create(c.name, Vec2(320, 480)));
    for (int step = 0; step < 4; ++step) {
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_TRUE(showing(items[i], cases[i].icons[step])) << cases[i].name << " at " << step * 5 << " s";
        // 300 frames are the 5 s that each icon stays.
        runFrames(300);
    }
}

TEST_F(DropItemTest, WeaponItemBlinksItsLastFiveSecondsThenGoes) {
    // The extra reference keeps the item readable after it has left the layer.
    eng::RefPtr<DropItem> item(DropItem::create("PI_GUN_STRAIGHT", Vec2(320, 480)));
    runFrames(1495);  // 24.9 s
    // Blinking is the one action this item runs, so the action count tells whether it has begun.
    // The steps fall on both sides of 25 s (frames 1495 and 1505) and of 30 s (1795 and 1805).
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    runFrames(10);
    EXPECT_EQ(item->numberOfRunningActions(), 1u);
    const int bodies = bodyCount();
    runFrames(290);  // 29.9 s
    EXPECT_NE(item->getParent(), nullptr);
    runFrames(10);
    EXPECT_EQ(item->getParent(), nullptr);
    // The physics body must go with the item, or an invisible one would remain in the world.
    EXPECT_EQ(bodyCount(), bodies - 1);
}

TEST_F(DropItemTest, WeaponPickupTakesTheFamilyShownAndRaisesOwnFamily) {
    // clang-format off
    struct Case { int family, level; const char* name; int waitFrames; int family2, level2; float boost; };
    // The first row starts without any upgrade and still ends at level 1. After 420 frames its
    // icon has moved on once, from the first of the ring to the second, so it gives family 2. At
    // level 4 the level stays and a boost of 10 s is given instead.
    const Case cases[] = {
        {0, 0, "PI_GUN_FLUSH", 420, 2, 1, 0},     // collected at 7 s: the laser icon
        {1, 2, "PI_ASSIST", 0, 3, 2, 0},          // other family: switch, keep the level
        {1, 2, "PI_GUN_FLUSH", 0, 1, 3, 0},       // own family: one level more
        {3, 4, "PI_ASSIST", 0, 3, 4, 10},         // own family at the top: boost
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter1* craft = makeCraft(Vec2(320, 100));
        if (c.family == 1) craft->spreadWeapon();
        if (c.family == 3) craft->homingWeapon();
        // Levels are raised one at a time up to the starting level. A level of 0 skips the loop.
        for (int l = 1; l <= c.level; ++l) craft->setUpgrade(l);
        runFrames(31);  // past the craft's own weapon restore
        // Dropped 600 points above the craft, so it is not picked up while the frames of the wait
        // go by.
        eng::RefPtr<DropItem> item(DropItem::create(c.name, Vec2(320, 700)));
        runFrames(c.waitFrames);
        collect(craft, item.get());
        EXPECT_EQ(item->getParent(), nullptr);
        EXPECT_EQ(craft->weaponType, c.family2);
        EXPECT_EQ(craft->upgrade, c.level2);
        // The boost may already have run for the frame that collected the item, about 0.017 s,
        // which the tolerance allows.
        EXPECT_NEAR(craft->boostTimer, c.boost, 0.02f);
        EXPECT_EQ(model()->fighterWeaponType, c.family2);
        EXPECT_EQ(model()->fighterWeaponUpgrade, c.level2);
        craft->removeFromParent(true);
        model()->setFighter(nullptr);
        // The model remembers the weapon and a new craft restores it, so without this reset the
        // next case would begin with this one's family and level.
        model()->fighterWeaponType = model()->fighterWeaponUpgrade = 0;
        eng::AutoreleasePool::current().drain();
    }
    EXPECT_EQ(soundsPlayed("Sounds/weapon.wav"), 4);
}

TEST_F(DropItemTest, LifeOrRepairIsChosenWhenDropped) {
    // clang-format off
    struct Case { float hp; int lives; bool craft; bool life; };
    // A life takes a craft at its full 200 hp and fewer than five lives. One point of damage, a
    // fifth life or no craft at all turns the drop into a repair.
    const Case cases[] = {{200, 4, true, true}, {199, 4, true, false}, {200, 5, true, false}, {200, 3, false, false}};
    // clang-format on
    for (const Case& c : cases) {
        Fighter* craft = c.craft ? placeFighter(Vec2(100, 100)) : nullptr;
        if (craft) craft->hp = c.hp;
        model()->setFighterLife(c.lives);
        // Hit points and lives have to be set before this call, because the item settles what it
        // is when it is created.
        auto* item = dynamic_cast<PI_LIFE*>(DropItem::create("PI_LIFE", Vec2(320, 600)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isLife, c.life) << c.hp << " hp, " << c.lives << " lives";
        EXPECT_FLOAT_EQ(item->getScale(), c.life ? 0.5f : 1.0f);
        if (craft) craft->removeFromParent(true);
        model()->setFighter(nullptr);
        item->removeDropItemAnimated(false);
    }
}

TEST_F(DropItemTest, LifeAndRepairPickups) {
    Fighter* craft = placeFighter(Vec2(100, 100));
    craft->hp = 200;
    model()->setFighterLife(3);
    // At full hp with three lives the item is a life. The two drops below are made with the craft
    // damaged, so they are repairs.
    collect(craft, DropItem::create("PI_LIFE", Vec2(320, 600)));
    EXPECT_EQ(model()->getFighterLife(), 4);
    EXPECT_EQ(soundsPlayed("Sounds/life.wav"), 1);
    craft->hp = 150;
    collect(craft, DropItem::create("PI_LIFE", Vec2(320, 300)));
    // A repair gives 100 but stops at the full 200, so 150 gains 50, while 60 further down becomes
    // 160.
    EXPECT_FLOAT_EQ(craft->hp, 200);
    craft->hp = 60;
    collect(craft, DropItem::create("PI_LIFE", Vec2(200, 300)));
    EXPECT_FLOAT_EQ(craft->hp, 160);
    EXPECT_EQ(soundsPlayed("Sounds/hp.wav"), 2);
    EXPECT_EQ(model()->getFighterLife(), 4);
}

TEST_F(DropItemTest, MedalExpiresUnblinkingBombBlinksFirst) {
    // No craft meanwhile, so neither item can drift into it.
    eng::RefPtr<DropItem> medal(DropItem::create("PI_SCORE_02", Vec2(320, 600)));
    eng::RefPtr<DropItem> bomb(DropItem::create("PI_BOMB", Vec2(320, 300)));
    const size_t medalActions = medal->numberOfRunningActions();  // its two-frame turn
    EXPECT_EQ(medalActions, 1u);
    // The medal goes at 15 s, between frames 895 and 905, and its action count stays the same
    // until then, so no blink was added.
    runFrames(895);  // 14.9 s
    EXPECT_NE(medal->getParent(), nullptr);
    EXPECT_TRUE(medal->isVisible());
    EXPECT_EQ(medal->numberOfRunningActions(), medalActions);
    runFrames(10);
    EXPECT_EQ(medal->getParent(), nullptr);
    // Brings the total to 1490 frames. The bomb starts to blink at 25 s, within the next 20.
    runFrames(585);  // 24.83 s
    EXPECT_EQ(bomb->numberOfRunningActions(), 0u);
    runFrames(20);
    EXPECT_EQ(bomb->numberOfRunningActions(), 1u);
    runFrames(280);  // 29.83 s
    ASSERT_NE(bomb->getParent(), nullptr);
    model()->setFighterBomb(2);
    // The craft first appears here, so the bomb is collected at about 29.8 s, while still
    // blinking, and must count in full.
    collect(placeFighter(Vec2(100, 100)), bomb.get());
    EXPECT_EQ(model()->getFighterBomb(), 3);
    EXPECT_EQ(bomb->getParent(), nullptr);
}

TEST_F(DropItemTest, MedalWandersAndPaysItsValue) {
    Fighter* craft = placeFighter(Vec2(100, 100));
    DropItem* medal = DropItem::create("PI_SCORE_03", Vec2(320, 600));
    // Once a second it stops and sets off on a new random diagonal.
    std::vector<Vec2> places{medal->getPosition()};
    // Eight seconds stay well inside the medal's 15 s, so it cannot expire before it is collected.
    for (int s = 0; s < 8; ++s) {
        runFrames(60);
        places.push_back(medal->getPosition());
    }
    int turns = 0;
    // Starts at 2 because a turn is judged from two successive steps. A change of sign on either
    // axis counts as one. The directions are random and may repeat, so the test asks for at least
    // one turn and no exact number.
    for (size_t i = 2; i < places.size(); ++i) {
        const Vec2 a = places[i - 1] - places[i - 2], b = places[i] - places[i - 1];
        turns += (a.x * b.x < 0 || a.y * b.y < 0) ? 1 : 0;
    }
    EXPECT_GT(turns, 0);
    model()->setTotalScore(500);
    collect(craft, medal);
    // This medal is worth 1000, added to the 500 already scored.
    EXPECT_EQ(model()->getTotalScore(), 1500);
    EXPECT_EQ(soundsPlayed("Sounds/item.wav"), 1);
}

}  // namespace
