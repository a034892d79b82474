// Every kind the spawner makes from a single script entry: the class its entry name and
// "e_type" choose, the values it takes from the entry, and that the craft's shots bring it
// down for its score and, for the kinds that carry one, its pickup. The segmented boss and the
// core boss, which bring their pieces along, have tests of their own.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "boss_fixture.h"
#include "enemies/bosses/ET_BOSS1.h"
#include "enemies/bosses/ET_BOSS3.h"
#include "enemies/bosses/ET_BOSS4.h"
#include "enemies/bosses/ET_BOSS5.h"
#include "enemies/ground/ET_OBJECT.h"
#include "enemies/ground/ET_TANK.h"
#include "enemies/ground/ET_TURRET.h"
#include "enemies/jets/ET_JET_01.h"
#include "enemies/midbosses/ET_BATTLESHIP.h"
#include "enemies/midbosses/ET_MID_BOSS.h"
#include "enemies/midbosses/ET_MID_BOSS2.h"
#include "ground_fixture.h"
#include "player/Projectile.h"

using eng::Vec2;

namespace {

class SpawnKindsTest : public ground_test::GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        boss_test::writeBossPictures(root_);
        addPath("ship.xml", {Vec2(0, 1060), Vec2(0, -100)});
        runSpawnerAndCollisions();
    }
    // The variant an enemy was made as: a turret's type or a mid-boss's; -1 for the others.
    static int variantOf(EnemyAircraft* e) {
        if (auto* t = dynamic_cast<ET_TURRET*>(e)) return t->turretType;
        if (auto* b = dynamic_cast<ET_MID_BOSS*>(e)) return b->bossType;
        if (auto* b = dynamic_cast<ET_MID_BOSS2*>(e)) return b->bossType;
        if (auto* b = dynamic_cast<ET_BATTLESHIP*>(e)) return b->bossType;
        return -1;
    }
    // A shot of the craft's with `damage` where the enemy is seen, and the collision pass.
    void shootAt(EnemyAircraft* e, float damage) {
        Projectile::createProjectileAtPostion(e->getWorldPosition(), 0)->damage = damage;
        layer()->collisionDetection();
    }
};

// What only the bosses are asked: they sit straight on the battle layer and enter at a start
// and speed of their own, whatever the entry says.
struct BossEntry {
    bool checked;
    float speed;
    Vec2 start;
};

}  // namespace

TEST_F(SpawnKindsTest, EachKindComesFromItsEntryAndCanBeShotDown) {
    constexpr eng::Color3B kTurretTint{185, 185, 245}, kTankTint{245, 185, 155};
    constexpr eng::Color3B kMidBossTint{185, 85, 85}, kMidBoss2Tint{85, 185, 85};
    constexpr eng::Color3B kBossTint{120, 150, 220};
    constexpr BossEntry kNotABoss{false, 0, {}};
    struct Case {
        const char* name;
        const char* type;
        int hp, score;               // the combination children's sums; -1: no children
        const std::type_info* kind;  // null: the entry makes nothing
        int variant;
        float expectedHp;  // the entry's own "hit_point" is 80 and its "score" 150
        int expectedScore;
        eng::Color3B tint;
        b2Shape::Type shape;
        bool drops;          // leaves the entry's pickup
        int framesOnScreen;  // before it is shot down
        BossEntry boss;
    };
    // One kind a row.
    // clang-format off
    const Case cases[] = {
        {"jet_att", "ET_JET_01", -1, -1, &typeid(ET_JET_01), -1, 80, 150, {255, 16, 16}, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"obj_att", "", -1, -1, &typeid(ET_OBJECT), -1, 80, 150, {205, 205, 145}, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"trt_att", "ET_TURRET_SMALL", -1, -1, &typeid(ET_TURRET), 0, 80, 150, kTurretTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"trt_att", "ET_TURRET_MID", -1, -1, &typeid(ET_TURRET), 0, 80, 150, kTurretTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"trt_att", "ET_TURRET_TANK_SMOKE", -1, -1, &typeid(ET_TURRET), 0, 80, 150, kTurretTint, b2Shape::e_circle, true,
         120, kNotABoss},
        {"trt_att", "ET_TURRET_TINY", -1, -1, &typeid(ET_TURRET), 1, 80, 150, kTurretTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"trt_att", "ET_TURRET_SNOW", -1, -1, &typeid(ET_TURRET), 1, 80, 150, kTurretTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"trt_att", "ET_TURRET_ANY", -1, -1, &typeid(ET_TURRET), 2, 80, 150, kTurretTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"combo_att", "ET_TANK_SNOW", 300, 500, &typeid(ET_TANK), 0, 300, 500, kTankTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"combo_att", "ET_TANK_TINY", 300, 500, &typeid(ET_TANK), 1, 300, 500, kTankTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"combo_att", "ET_TANK_NORMAL", 300, 500, &typeid(ET_TANK), 2, 300, 500, kTankTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        {"combo_att", "ET_TANK_NORMAL", -1, -1, &typeid(ET_TANK), 2, 0, 0, kTankTint, b2Shape::e_circle, true, 120,
         kNotABoss},
        // Mid-bosses double their summed hit points; none of them carries a pickup.
        {"combo_att", "ET_FIGHTER_MID_BOSS", 500, 4000, &typeid(ET_MID_BOSS), 0, 1000, 4000, kMidBossTint,
         b2Shape::e_polygon, false, 240, kNotABoss},
        {"combo_att", "ET_SNOWFIGHTER_MID_BOSS", 500, 4000, &typeid(ET_MID_BOSS), 0, 1000, 4000, kMidBossTint,
         b2Shape::e_polygon, false, 240, kNotABoss},
        {"combo_att", "ET_MID_BOSS_02", 500, 4000, &typeid(ET_MID_BOSS), 1, 1000, 4000, kMidBossTint, b2Shape::e_polygon,
         false, 240, kNotABoss},
        {"combo_att", "ET_MID_BOSS_03", 500, 4000, &typeid(ET_MID_BOSS2), 0, 1000, 4000, kMidBoss2Tint,
         b2Shape::e_polygon, false, 240, kNotABoss},
        {"combo_att", "ET_SNOW_BOSS_03", 500, 4000, &typeid(ET_MID_BOSS2), 0, 1000, 4000, kMidBoss2Tint,
         b2Shape::e_polygon, false, 240, kNotABoss},
        {"combo_att", "ET_MID_BOSS_06", 500, 4000, &typeid(ET_MID_BOSS2), 1, 1000, 4000, kMidBoss2Tint,
         b2Shape::e_polygon, false, 240, kNotABoss},
        {"combo_att", "ET_TINY_BATTLESHIP", 500, 4000, &typeid(ET_BATTLESHIP), 0, 500, 4000, {105, 155, 105},
         b2Shape::e_circle, false, 240, kNotABoss},
        {"combo_att", "ET_SMALL_BATTLESHIP", 500, 4000, &typeid(ET_BATTLESHIP), 0, 500, 4000, {105, 155, 105},
         b2Shape::e_circle, false, 240, kNotABoss},
        {"combo_att", "ET_BATTLESHIP_STANDARD", 500, 4000, &typeid(ET_BATTLESHIP), 1, 500, 4000, {185, 85, 185},
         b2Shape::e_circle, false, 240, kNotABoss},
        {"combo_att", "ET_SUBMARINE_STANDARD", 500, 4000, &typeid(ET_BATTLESHIP), 1, 500, 4000, {185, 85, 185},
         b2Shape::e_circle, false, 240, kNotABoss},
        // Bosses take the summed values as they are (a contact then costs the craft half).
        {"combo_att", "ET_BATTLE_TANK_BOSS", 2000, 30000, &typeid(ET_BOSS1), -1, 2000, 30000, kBossTint,
         b2Shape::e_circle, false, 120, {true, 240, {-50, kHeight + 100}}},
        {"combo_att", "ET_AIRCRAFT_BOSS", 2000, 30000, &typeid(ET_BOSS3), -1, 2000, 30000, kBossTint, b2Shape::e_polygon,
         false, 120, {true, 100, {320, kHeight + 160}}},
        {"combo_att", "ET_BOSS_05", 2000, 30000, &typeid(ET_BOSS4), -1, 2000, 30000, kBossTint, b2Shape::e_polygon, false,
         120, {true, 100, {320, kHeight + 304}}},
        {"combo_att", "ET_FIGHTER_BOSS_LV7", 2000, 30000, &typeid(ET_BOSS5), -1, 2000, 30000, {180, 150, 230},
         b2Shape::e_polygon, false, 120, {true, 100, {320, kHeight + 260}}},
        {"combo_att", "ET_BATTLESHIP_BOSS", 2000, 30000, nullptr, -1, 0, 0, {}, b2Shape::e_circle, false, 0, kNotABoss},
        {"combo_att", "ET_BIGBATTLESHIP_BOSS", 2000, 30000, nullptr, -1, 0, 0, {}, b2Shape::e_circle, false, 0,
         kNotABoss},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.type);
        eng::RefPtr<ScriptEntry> entered = scriptEntry(c.name,
                                                       {{"e_type", c.type},
                                                        {"pos_x", "160"},
                                                        {"path", "ship.xml"},
                                                        {"hit_point", "80"},
                                                        {"score", "150"},
                                                        {"item", "PI_LIFE"}},
                                                       c.hp, c.score);
        if (c.boss.checked) entered->attribute["speed"] = "500";  // which a boss ignores
        layer()->script().levelPaths().clear();
        layer()->script().levelPaths().push_back({entered});
        model()->setTotalScore(0);
        runFrames(1);
        if (!c.kind) {
            EXPECT_TRUE(enemies().empty());
            continue;
        }
        ASSERT_EQ(enemies().size(), 1u);
        eng::RefPtr<EnemyAircraft> e = enemies()[0];
        EXPECT_EQ(typeid(*e), *c.kind);
        EXPECT_EQ(variantOf(e.get()), c.variant);
        EXPECT_FLOAT_EQ(e->hitPoints(), c.expectedHp);
        EXPECT_EQ(e->score(), c.expectedScore);
        EXPECT_EQ(e->getColor(), c.tint);
        ASSERT_NE(e->hitShape(), nullptr);
        EXPECT_EQ(e->hitShape()->GetType(), c.shape);
        EXPECT_FLOAT_EQ(e->fullHitPoints(), c.expectedHp);  // what a body contact is reckoned from
        if (c.boss.checked) {
            EXPECT_EQ(e->getParent(), layer());
            EXPECT_EQ(e->getZOrder(), 1);
            EXPECT_FLOAT_EQ(e->moveSpeed(), c.boss.speed);
            EXPECT_EQ(e->getPosition(), c.boss.start);
        }

        runFrames(c.framesOnScreen);
        ASSERT_TRUE(isLiveEnemy(e.get()));
        // Counted within the frame of the shots: earlier cases' pickups drift off meanwhile.
        const size_t pickupsBefore = pickupCount();
        if (c.expectedHp > 1) {
            shootAt(e.get(), c.expectedHp - 1);
            ASSERT_TRUE(isLiveEnemy(e.get()));
            EXPECT_FLOAT_EQ(e->hitPoints(), 1);
        }
        shootAt(e.get(), 1);
        EXPECT_FALSE(isLiveEnemy(e.get()));
        EXPECT_EQ(model()->getTotalScore(), c.expectedScore);
        EXPECT_EQ(pickupCount(), pickupsBefore + (c.drops ? 1 : 0));
        clearEnemyBullets();
    }
}
