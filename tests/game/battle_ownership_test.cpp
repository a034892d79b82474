// Who holds a battle: its layer owns the roster and makes it the active one, everything listed
// there goes with the layer, and a layer that ends after a newer battle began (the old mission
// fading out) leaves the newer battle and the shot pools alone.
#include "battle/BattleRoster.h"
#include "player/EnemyProjectile.h"
#include "player/ShotPool.h"
#include "projectile_battle_fixture.h"

namespace {

class BattleOwnershipTest : public battle_test::BattleTest {
protected:
    // Ends the fixture's layer: off the scene and nothing else of ours holding it.
    void endFixtureLayer() {
        layer_->removeFromParent(true);
        layer_ = nullptr;
        eng::AutoreleasePool::current().drain();
    }
};

TEST_F(BattleOwnershipTest, EverythingListedGoesWithTheLayer) {
    ASSERT_EQ(&BattleRoster::current(), &layer()->roster());
    EXPECT_EQ(model()->getGameLayer(), layer());
    eng::RefPtr<EnemyAircraft> enemy = enemyAt(eng::Vec2(320, 600), 100);
    eng::RefPtr<Fighter> craft(placeFighter(eng::Vec2(320, 200)));
    eng::RefPtr<EnemyProjectile> bullet(
        EnemyProjectile::createProjectileAtPostion(eng::Vec2(320, 500), eng::Vec2(320, 0)));
    ASSERT_TRUE(bullet);
    ASSERT_TRUE(isLiveEnemy(enemy.get()));

    endFixtureLayer();

    // Only our own holds are left; the game state reads an empty, idle roster.
    EXPECT_EQ(enemy->getReferenceCount(), 1u);
    EXPECT_EQ(craft->getReferenceCount(), 1u);
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(model()->getGameLayer(), nullptr);
    EXPECT_EQ(model()->getFighter(), nullptr);
    EXPECT_TRUE(model()->getEnemyArray().empty());
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
    EXPECT_EQ(model()->getParticleBatchNode(), nullptr);
}

TEST_F(BattleOwnershipTest, AnOlderLayerEndingLeavesTheNewerBattleAlone) {
    GameScene* older = layer();
    eng::RefPtr<GameScene> newer(new GameScene());
    newer->release();  // the RefPtr holds the only count
    ASSERT_TRUE(newer->initWithColor(eng::Color4B(0, 0, 0, 0)));
    ASSERT_NE(&older->roster(), &newer->roster());
    EXPECT_EQ(&BattleRoster::current(), &newer->roster()) << "the newest battle is the active one";
    newer->roster().setLayer(newer.get());
    scene_->addChild(newer.get(), 1);
    ASSERT_TRUE(EnemyProjectile::createProjectileAtPostion(eng::Vec2(320, 500), eng::Vec2(320, 0)));
    const size_t keptShots = ShotPool::keptCount();
    ASSERT_GT(keptShots, 0u);

    endFixtureLayer();

    EXPECT_EQ(&BattleRoster::current(), &newer->roster());
    EXPECT_EQ(model()->getGameLayer(), newer.get());
    EXPECT_EQ(model()->getEnemyProjectileArray().size(), 1u);
    EXPECT_EQ(ShotPool::keptCount(), keptShots) << "the pools are the newer battle's";
    newer->removeFromParent(true);
}

TEST_F(BattleOwnershipTest, ARosterWithoutALayerIsActiveWhileItsActivationLasts) {
    BattleRoster& battle = layer()->roster();
    {
        BattleRoster bare;
        BattleRoster::Activation on(bare);
        EXPECT_TRUE(bare.isActive());
        EXPECT_FALSE(battle.isActive());
        placeFighter(eng::Vec2(100, 100));
        EXPECT_NE(bare.fighter(), nullptr);
        EXPECT_EQ(battle.fighter(), nullptr);
    }
    // The newest activation ended: the idle roster answers until a battle activates again.
    EXPECT_FALSE(battle.isActive());
    EXPECT_EQ(BattleRoster::current().layer(), nullptr);
    EXPECT_EQ(BattleRoster::current().fighter(), nullptr);
}

}  // namespace
