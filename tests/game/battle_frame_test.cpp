// The battle layer's own frame: the physics moves the craft's node before the collision pass
// looks for hits, so a bullet is judged against where the craft is now, not where it was; and
// the floor ripples under explosions without touching the heap.
#include "effects/RippleLayer.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter1.h"
#include "projectile_battle_fixture.h"
#include "support/AllocationCounter.h"

namespace {

class BattleFrameTest : public battle_test::BattleTest {};

TEST_F(BattleFrameTest, BodiesAreMovedBeforeTheCollisionPassSeesThem) {
    Fighter1* craft = Fighter1::create();
    ASSERT_NE(craft, nullptr);
    craft->blinkDone();
    craft->setPosition(320, 200);
    layer()->addChild(craft, 10);
    model()->setFighter(craft);
    layer()->setSpawnHoldTime(1);  // the spawner stays out of this frame

    // The body already sits where the craft is going; the node still shows the old place.
    const eng::Vec2 now(100, 600);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(now.x / 32, now.y / 32);
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(craft));
    b2Body* body = layer()->world()->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1);

    EnemyProjectile* atOldPlace = EnemyProjectile::createProjectileAtPostion(eng::Vec2(320, 200), eng::Vec2(320, 0));
    EnemyProjectile* atNewPlace = EnemyProjectile::createProjectileAtPostion(now, now + eng::Vec2(0, -10));
    ASSERT_NE(atOldPlace, nullptr);
    ASSERT_NE(atNewPlace, nullptr);
    eng::RefPtr<EnemyProjectile> keepOld(atOldPlace), keepNew(atNewPlace);

    layer()->tick(kFrame);

    EXPECT_NEAR(craft->getPositionX(), now.x, 1e-3);
    EXPECT_NEAR(craft->getPositionY(), now.y, 1e-3);
    EXPECT_FLOAT_EQ(craft->hp, 200 - 20);
    const auto& bullets = model()->getEnemyProjectileArray();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets.front().get(), atOldPlace);
    layer()->world()->DestroyBody(body);
}

TEST_F(BattleFrameTest, ExplosionsRippleTheFloorWithoutAllocating) {
    battle_test::writePicture(root_, "Images/tile.png", 256, 256);
    GameScene::FloorTiles tiles{};
    for (int i = 0; i < 3; ++i) {
        RippleLayer* tile = RippleLayer::rippleLayerWithFile("Images/tile.png");
        ASSERT_NE(tile, nullptr);
        tile->setAnchorPoint(eng::Vec2(0, 0));
        tile->setPosition(0, static_cast<float>(i) * tile->getContentSize().height);
        layer()->addChild(tile, -2);
        tiles[static_cast<size_t>(i)] = tile;
    }
    layer()->setFloorTiles(tiles);
    // Explosions come faster than ripples die out: three or four run at once.
    auto explosions = [this](int frames) {
        for (int f = 0; f < frames; ++f) {
            if (f % 30 == 0) layer()->gridEffectAtPosition(eng::Vec2(100.0f + static_cast<float>(f % 400), 300));
            layer()->scrollFloor(kFrame);
            runFrames(1);
        }
    };
    explosions(180);
    zvtest::AllocationScope scope;
    explosions(600);
    EXPECT_EQ(scope.count(), 0u);
    size_t live = 0;
    for (RippleLayer* tile : tiles) live += tile->getRippleList().size();
    EXPECT_GE(live, 3u);
}

}  // namespace
