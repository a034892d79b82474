// The battle layer built for a mission: its look, children, physics border, sound, unlocking,
// and its frame: the floor cycle, the ripple, the music fade.
#include <set>
#include <string>
#include <tuple>

#include "app_env.h"
#include "support/AllocationCounter.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "effects/RippleLayer.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"

namespace {

// Each test builds a real layer for one difficulty and mission and reads its state back. The
// fixture owns the layer through layer_, so the raw pointer that build() returns is valid until
// the next build() or the tear-down.
class BattleSetupTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The player is one shared instance, so events left from an earlier test would be added to
        // the exact counts that recorded() is checked against.
        eng::AudioPlayer::instance().clearRecordedEvents();
    }
    void TearDown() override {
        // Gives up the fixture's hold on the layer first, before the base class takes down what
        // the layer was built on.
        layer_ = nullptr;
        eng::AudioPlayer::instance().stopBackgroundMusic();
        GameStateTest::TearDown();
    }
    // Difficulty and mission go into the model before the layer is created, since the set-up
    // depends on them. A second call in one test replaces the layer of the first. The result is
    // null when the mission has no look.
    GameScene* build(const std::string& difficulty, int mission) {
        model()->setGameDifficulty(difficulty);
        model()->gameMission = mission;
        layer_ = GameScene::createWithMission(mission);
        return layer_.get();
    }
    static int recorded(const std::string& what, const std::string& file) {
        int n = 0;
        // The comparison counts as 0 or 1, so n grows by one for an event whose kind and file both
        // match exactly.
        for (const auto& e : eng::AudioPlayer::instance().recordedEvents()) n += e.what == what && e.file == file;
        return n;
    }
    eng::RefPtr<GameScene> layer_;
};

TEST(BattleLook, EachMissionAndTheEndlessModeHaveTheirOwnFloorAndTint) {
    std::set<std::string> tiles;
    std::set<std::tuple<int, int, int>> tints;
    for (int mission = 0; mission <= 6; ++mission) {
        eng::Color3B color;
        const char* tile = nullptr;
        ASSERT_TRUE(GameScene::missionLook(mission, color, tile)) << mission;
        EXPECT_TRUE(tiles.insert(tile).second) << mission << " shares its floor " << tile;
        // The colour is split into a tuple because a set needs an ordering; insert() reports false
        // in second when the same tint came up before.
        EXPECT_TRUE(tints.insert({color.r, color.g, color.b}).second) << mission << " shares its tint";
    }
    eng::Color3B color;
    const char* tile = nullptr;
    EXPECT_FALSE(GameScene::missionLook(9, color, tile));
    EXPECT_FALSE(GameScene::missionLook(-1, color, tile));
    EXPECT_EQ(GameScene::createWithMission(9), nullptr);
}

TEST_F(BattleSetupTest, LayerIsBuiltInOrderForItsMission) {
    GameScene* s = build("easy", 2);
    ASSERT_NE(s, nullptr);
    eng::Color3B tint;
    const char* tile = nullptr;
    ASSERT_TRUE(GameScene::missionLook(2, tint, tile));
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_EQ(s->getColor(), tint);
    EXPECT_TRUE(s->isTouchEnabled());
    EXPECT_EQ(s->tileMapSpeed(), 0);  // the fixture has no block for mission 2
    EXPECT_FLOAT_EQ(s->script().scrollPosition(), 480);

    ASSERT_NE(s->floorTiles()[0], nullptr);
    const float h = s->floorTiles()[0]->getContentSize().height;
    EXPECT_GT(h, 0);
    EXPECT_EQ(s->floorTiles()[0]->getZOrder(), -2);
    // Each tile starts one tile height above the one before, at 0, h and 2h, so the floor has no
    // gap as it scrolls down.
    EXPECT_EQ(s->floorTiles()[1]->getPosition(), eng::Vec2(0, h));
    EXPECT_EQ(s->floorTiles()[2]->getPosition(), eng::Vec2(0, 2 * h));
    EXPECT_TRUE(s->floorTiles()[0]->isVisible());
    EXPECT_FALSE(s->floorTiles()[1]->isVisible());
    EXPECT_EQ(s->floorTiles()[2]->getColor(), tint);
    EXPECT_EQ(s->floorTiles()[2]->getBlendFunc(), eng::blend::additive());

    ASSERT_NE(model()->getParticleBatchNode(), nullptr);
    EXPECT_EQ(model()->getParticleBatchNode()->getParent(), s);
    EXPECT_EQ(model()->getParticleBatchNode2()->getZOrder(), 4);
    ASSERT_NE(s->laserBatch(), nullptr);
    EXPECT_EQ(reinterpret_cast<eng::Node*>(s->laserBatch())->getZOrder(), 3);

    // Physics: a world without gravity and the four screen edges.
    ASSERT_NE(s->world(), nullptr);
    EXPECT_EQ(s->world()->GetGravity(), b2Vec2(0, 0));
    ASSERT_NE(s->borderBody(), nullptr);
    int edges = 0;
    for (b2Fixture* f = s->borderBody()->GetFixtureList(); f; f = f->GetNext()) {
        // Has to stop the test on another shape type, because the cast below is only valid for an
        // edge.
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        const b2EdgeShape* e = static_cast<const b2EdgeShape*>(f->GetShape());
        EXPECT_LE(std::max(e->m_vertex1.x, e->m_vertex2.x), 20.0f + 1e-5f);  // 640 / 32
        EXPECT_LE(std::max(e->m_vertex1.y, e->m_vertex2.y), 30.0f + 1e-5f);  // 960 / 32
        ++edges;
    }
    EXPECT_EQ(edges, 4);

    EXPECT_EQ(recorded("preloadEffect", "Sounds/complete.wav"), 1);
    EXPECT_EQ(recorded("preloadEffect", "Sounds/enemyExpo.wav"), 1);
    EXPECT_EQ(recorded("playMusic", "Sounds/game2.mp3"), 1);
    EXPECT_TRUE(s->isScheduled("tick"));
}

TEST_F(BattleSetupTest, StartingAMissionUnlocksItButNeverLowersTheUnlock) {
    // clang-format off
    struct Case { const char* difficulty; int mission; int storedBefore; int storedAfter; };
    // The stored value ends as the larger of the old one and the mission started: 0 and 1 give 1,
    // 5 and 2 stay 5. A 0 in these columns stands for a key that is absent.
    const Case cases[] = {
        {"easy", 1, 0, 1},
        {"easy", 2, 5, 5},  // replaying mission 2 after mission 5 was reached
        {"infinity", 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        const std::string key = DataModel::continueKey(c.difficulty);
        // A zero is not written, so the key stays absent and the hasKey() check below can tell
        // "never stored" from "stored as 0".
        if (c.storedBefore) store().setIntegerForKey(key, c.storedBefore);
        store().flush();
        GameScene* s = build(c.difficulty, c.mission);
        ASSERT_NE(s, nullptr);
        // Reloading before the read checks what was saved, not just what is held in memory.
        store().reload();
        EXPECT_EQ(store().getIntegerForKey(key, 0), c.storedAfter);
        EXPECT_EQ(store().hasKey(key), c.storedBefore != 0 || c.storedAfter != 0);
    }
    // The endless mode keeps its script for the restart; the campaign does not.
    EXPECT_EQ(layer_->script().endlessSource().size(), 2u);
    // Events add up over all three cases, yet only the last one, the endless mode, plays this
    // file.
    EXPECT_EQ(recorded("playMusic", "Sounds/infinity.mp3"), 1);
}

TEST_F(BattleSetupTest, BattleSceneHoldsTheLayerAndTheDisplay) {
    model()->setGameDifficulty("easy");
    eng::RefPtr<eng::Scene> scene(GameScene::sceneWithMission(1));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(model()->gameMission, 1);
    ASSERT_NE(model()->getGameLayer(), nullptr);
    ASSERT_NE(model()->getGameHUDLayer(), nullptr);
    EXPECT_EQ(static_cast<eng::Node*>(model()->getGameLayer())->getZOrder(), 1);
    EXPECT_EQ(static_cast<eng::Node*>(model()->getGameHUDLayer())->getZOrder(), 2);
    EXPECT_EQ(model()->getGameLayer()->tileMapSpeed(), 60);
    model()->setFighterLife(2);  // refreshes the display without trouble
    EXPECT_EQ(model()->getFighterLife(), 2);
    // The scene is still referenced here, so the null below comes from clearData() itself and not
    // from the layer going away.
    model()->clearData();
    EXPECT_EQ(model()->getGameLayer(), nullptr);
}

TEST_F(BattleSetupTest, FloorScrollsThroughItsThreeTiles) {
    GameScene* s = build("easy", 1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->tileMapSpeed(), 60);
    RippleLayer* a = s->floorTiles()[0];
    RippleLayer* b = s->floorTiles()[1];
    RippleLayer* c = s->floorTiles()[2];
    const float h = a->getContentSize().height;

    // Speed 60 gives 180 points per second, so half a second moves every tile down by 90.
    s->scrollFloor(0.5f);  // 180 points per second
    EXPECT_FLOAT_EQ(a->getPositionY(), -90);
    EXPECT_FLOAT_EQ(b->getPositionY(), h - 90);
    EXPECT_TRUE(b->isVisible());  // within one step of the top of the first tile
    EXPECT_FALSE(c->isVisible());

    // Sets up the moment when A has just left the screen at the bottom, with B in its place and C
    // above. The step is 0.1 s x 180 = 18 points, which leaves the tiles at 2h - 18, -18 and h -
    // 18, still h apart.
    a->setPositionY(-h);
    b->setPositionY(0);
    c->setPositionY(h);
    // Hidden explicitly, so that C can only be visible afterwards because scrollFloor() showed it.
    c->setVisible(false);
    s->scrollFloor(0.1f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 2 * h - 18);  // moved on top of C, then scrolled
    EXPECT_FLOAT_EQ(b->getPositionY(), -18);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(a->isVisible());
}

TEST_F(BattleSetupTest, RippleGoesToTheTileUnderThePoint) {
    GameScene* s = build("easy", 1);
    ASSERT_NE(s, nullptr);
    const float h = s->floorTiles()[0]->getContentSize().height;
    s->floorTiles()[0]->setPositionY(-100);
    s->floorTiles()[1]->setPositionY(h - 100);
    s->floorTiles()[2]->setPositionY(2 * h - 100);

    s->gridEffectAtPosition(eng::Vec2(320, 200));
    EXPECT_EQ(s->floorTiles()[0]->getRippleList().size(), 1u);
    // The first tile now ends at h - 100, so h - 50 lies 50 points into the second one.
    s->gridEffectAtPosition(eng::Vec2(320, h - 50));
    EXPECT_EQ(s->floorTiles()[1]->getRippleList().size(), 1u);
    s->floorTiles()[1]->setPositionY(5 * h);  // no tile covers the upper part now
    s->floorTiles()[2]->setPositionY(6 * h);
    // The same point as before, but it now falls in the gap between h - 100 and 5h; the ripple is
    // dropped, not given to the nearest tile, and the counts stay as they were.
    s->gridEffectAtPosition(eng::Vec2(320, h - 50));
    EXPECT_EQ(s->floorTiles()[0]->getRippleList().size(), 1u);
    EXPECT_EQ(s->floorTiles()[1]->getRippleList().size(), 1u);
    EXPECT_EQ(s->floorTiles()[2]->getRippleList().size(), 0u);
}

TEST_F(BattleSetupTest, MusicFadeIsLinearAndStopsBeforeItsEnd) {
    GameScene* s = build("easy", 1);
    ASSERT_NE(s, nullptr);
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    audio.setBackgroundMusicVolume(1);
    // Fades from 1 to 0 over 2 seconds. The steps are called by hand to fix the frame time: 60 of
    // them make 1 second, hence a volume of 0.5.
    s->fadeBackgroundMusicFrom(1, 0, 2);
    for (int frame = 0; frame < 60; ++frame) s->stepMusicFade(1.0f / 60);
    EXPECT_NEAR(audio.getBackgroundMusicVolume(), 0.5f, 1e-3);
    // One frame more than the 2 seconds need, so rounding in the sum of 1/60 steps cannot leave
    // the fade unfinished. After 119 steps the volume is 1 - 119/120, about 0.008; the step that
    // passes the end stops the fade without setting 0.
    for (int frame = 0; frame < 61; ++frame) s->stepMusicFade(1.0f / 60);
    EXPECT_GT(audio.getBackgroundMusicVolume(), 0);
    EXPECT_LT(audio.getBackgroundMusicVolume(), 0.02f);
    EXPECT_FALSE(s->getScheduler().isScheduled("stepMusicFade", s));
}

TEST_F(BattleSetupTest, TickMovesEveryBodysNodeToItsBody) {
    GameScene* s = build("easy", 1);
    ASSERT_NE(s, nullptr);
    eng::RefPtr<eng::Node> rider(eng::Node::create());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(2, 3);
    // The body carries its node as a plain pointer without owning it; rider keeps the node alive.
    def.userData.pointer = reinterpret_cast<uintptr_t>(rider.get());
    b2Body* body = s->world()->CreateBody(&def);
    body->SetLinearVelocity(b2Vec2(1, 0));
    s->tick(0.5f);
    // At 1 metre per second for 0.5 s the body goes from x = 2 to 2.5, which is 80 points at 32
    // points per metre. Without gravity y stays at 3, or 96 points.
    EXPECT_NEAR(rider->getPositionX(), 2.5f * 32, 1e-3);
    EXPECT_NEAR(rider->getPositionY(), 3 * 32, 1e-3);
    EXPECT_FLOAT_EQ(s->floorTiles()[0]->getPositionY(), -90);  // the floor scrolled in the same tick
    // The world outlives this test's local rider, so the body must go first or it would keep a
    // pointer to a released node.
    s->world()->DestroyBody(body);
}

TEST_F(BattleSetupTest, TickAllocatesNothingOnceRunning) {
    GameScene* s = build("easy", 1);
    ASSERT_NE(s, nullptr);
    // One second of warm-up, so that first-time allocations fall outside the counted scope.
    for (int frame = 0; frame < 60; ++frame) s->tick(1.0f / 60);
    zvtest::AllocationScope scope;
    for (int frame = 0; frame < 600; ++frame) s->tick(1.0f / 60);  // a floor tile wraps on the way
    EXPECT_EQ(scope.count(), 0u);
}

TEST(BattlePhysics, CraftOutlineKeepsItsNotches) {
    const b2Vec2 outline[6] = {{0, 0.5625f},   {-0.5625f, -0.5625f}, {-0.15625f, -0.25f},
                               {0, -0.40625f}, {0.15625f, -0.25f},   {0.5625f, -0.5625f}};
    b2PolygonShape shape;
    // Box2D's own Set() builds a convex hull, which would drop the two inner corners; this call
    // has to keep all six points in the order given.
    GameScene::setPolygonInOrder(shape, outline, 6);
    ASSERT_EQ(shape.m_count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shape.m_vertices[i], outline[i]);
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    EXPECT_TRUE(shape.TestPoint(at, b2Vec2(0, 0)));
    // At x = -0.25 the notch edge runs at about y = -0.32, so this point lies below it and outside
    // the craft, though a convex hull, reaching down to -0.5625, would contain it.
    EXPECT_FALSE(shape.TestPoint(at, b2Vec2(-0.25f, -0.375f)));  // inside the left notch
    EXPECT_FALSE(shape.TestPoint(at, b2Vec2(0.25f, -0.375f)));
    b2MassData mass;
    shape.ComputeMass(&mass, 10000);
    // Box2D sums signed triangle areas, so the mass comes out positive because the outline runs
    // counter-clockwise.
    EXPECT_GT(mass.mass, 0);
}

}  // namespace
