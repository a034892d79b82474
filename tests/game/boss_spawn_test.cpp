// Each boss from its script entry through the spawner: summed hit points and score, its own
// speed and start, no drop, and destroyed by the craft's shots.
#include <gtest/gtest.h>

#include <functional>

#include "boss_fixture.h"
#include "enemies/bosses/ET_BOSS1.h"
#include "enemies/bosses/ET_BOSS3.h"
#include "enemies/bosses/ET_BOSS4.h"
#include "enemies/bosses/ET_BOSS5.h"
#include "player/Projectile.h"

using boss_test::BossTest;
using eng::Vec2;

// Spawns one boss per case from a level entry and checks what it took from the entry and what it
// set itself. The entry's own speed, pos_x, hit_point and score are decoys: the expected values
// come from the boss class and from the "hp" and "score" children. Two shots then bring the boss
// down, and each case must leave no enemy behind, because the next one expects exactly one.
TEST_F(BossTest, EachBossComesFromItsEntryAndFallsToTheCraftsShots) {
    struct Case {
        const char* type;
        std::function<bool(EnemyAircraft*)> isKind;
        float speed;
        Vec2 start;
        b2Shape::Type shape;
    };
    const Case cases[] = {
        {"ET_BATTLE_TANK_BOSS", [](EnemyAircraft* e) { return dynamic_cast<ET_BOSS1*>(e) != nullptr; }, 240,
         {-50, kHeight + 100}, b2Shape::e_circle},
        {"ET_AIRCRAFT_BOSS", [](EnemyAircraft* e) { return dynamic_cast<ET_BOSS3*>(e) != nullptr; }, 100,
         {320, kHeight + 160}, b2Shape::e_polygon},
        {"ET_BOSS_05", [](EnemyAircraft* e) { return dynamic_cast<ET_BOSS4*>(e) != nullptr; }, 100,
         {320, kHeight + 304}, b2Shape::e_polygon},
        {"ET_FIGHTER_BOSS_LV7", [](EnemyAircraft* e) { return dynamic_cast<ET_BOSS5*>(e) != nullptr; }, 100,
         {320, kHeight + 260}, b2Shape::e_polygon},
    };
    // Interval 0 runs the spawner on every frame, and it stays scheduled through all the cases.
    layer()->schedule([this](float dt) { layer()->spawnsEnemy(dt); }, "spawner", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Set again for each case; 480 is past the entry's pos_y of 400, so a single frame is
        // enough to spawn the boss.
        layer()->scrollPosition = 480;
        eng::RefPtr<ScriptEntry> boss(new ScriptEntry());
        // Gives up the reference that came with new, leaving the smart pointers as the owners.
        boss->release();
        boss->name = "combo_att";
        boss->attribute = entry({{"pos_y", "400"}, {"pos_x", "160"}, {"e_type", c.type}, {"speed", "500"},
                                 {"item", "PI_LIFE"}, {"hit_point", "7"}, {"score", "3"}});
        // 1500 and 500 add up to the 2000 expected below.
        boss->child["hp"] = entry({{"a", "1500"}, {"b", "500"}});
        boss->child["score"] = entry({{"a", "30000"}});
        layer()->levelPaths.push_back({boss});
        model()->setTotalScore(0);

        runFrames(1);
        ASSERT_EQ(enemies().size(), 1u);
        EnemyAircraft* e = enemies().front().get();
        EXPECT_TRUE(c.isKind(e));
        EXPECT_EQ(e->getParent(), layer());
        EXPECT_EQ(e->getZOrder(), 1);
        EXPECT_FLOAT_EQ(e->hitPoint, 2000);
        EXPECT_FLOAT_EQ(e->fullHitPoint, 2000);  // so a body contact costs the craft 1000
        EXPECT_EQ(e->score, 30000);
        EXPECT_FLOAT_EQ(e->moveSpeed, c.speed);
        EXPECT_EQ(e->getPosition(), c.start);
        ASSERT_NE(e->hitShape, nullptr);
        EXPECT_EQ(e->hitShape->GetType(), c.shape);

        runFrames(120);
        // Read after the boss has moved; no frame runs between the shots, so the point stays
        // inside its shape for both.
        const Vec2 inside = e->getPosition() + Vec2(0, 30);
        // Leaves exactly 1 of the 2000 points, so the next shot shows that the last single point
        // decides.
        Projectile::createProjectileAtPostion(inside, 0)->damage = 1999;
        layer()->collisionDetection();
        ASSERT_EQ(enemies().size(), 1u);
        EXPECT_FLOAT_EQ(e->hitPoint, 1);
        Projectile::createProjectileAtPostion(inside, 0)->damage = 1;
        layer()->collisionDetection();
        // From here on `e` is not used, since the list may have held the last reference to it.
        EXPECT_TRUE(enemies().empty());
        EXPECT_EQ(model()->getTotalScore(), 30000);
        // The entry names an item, yet no drop may appear.
        for (eng::Node* child : layer()->getChildren()) EXPECT_EQ(dynamic_cast<DropItem*>(child), nullptr);
        clearEnemyBullets();
    }
}
