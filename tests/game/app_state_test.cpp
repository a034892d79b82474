// The game state: first launch, the stored settings, high scores, live counters, shared batches.
#include <fstream>
#include <vector>

#include "app_env.h"
#include "battle/BattleRoster.h"
#include "support/AllocationCounter.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/SpriteBatch.h"

namespace {

using AppStateTest = GameStateTest;

// Checks the data model against the settings store behind it. A restart is imitated in two steps:
// the store is reloaded from disk, then the shared model is purged, so that the next call to
// model() builds a new one from what was stored. The later tests cover the high score table, the
// live counters, and the sprite and particle batches the model shares between callers. The last
// one follows a batch that the battle roster prepares ahead of its first use.
TEST_F(AppStateTest, FirstLaunchTakesTheDefaults) {
    DataModel* m = model();
    EXPECT_FLOAT_EQ(m->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(m->soundVolume, 0.5f);
    EXPECT_FALSE(m->relativeControl);
    EXPECT_EQ(m->gameMission, 0);
    EXPECT_EQ(m->checkPointFighterLife, 3);
    EXPECT_EQ(m->checkPointFighterBomb, 3);
    EXPECT_EQ(m->getFighterLife(), 3);
    EXPECT_EQ(m->getFighterBomb(), 3);
    EXPECT_EQ(m->getTotalScore(), 0);
    EXPECT_EQ(m->getCheckPointGameDifficulty(), "easy");
    EXPECT_EQ(m->getGameDifficulty(), "easy");
    EXPECT_EQ(m->getGameLayer(), nullptr);
    EXPECT_EQ(m->getGameHUDLayer(), nullptr);
    EXPECT_EQ(DataModel::sharedDataModel(), m);
}

// Each stored value differs from its first-launch default, so a field that was not saved or not
// read back shows up as a default. The live difficulty is set apart from the check point's to show
// which of the two reaches the disk.
TEST_F(AppStateTest, SettingsAndCheckPointSurviveARestartUnderTheirKeys) {
    DataModel* m = model();
    m->musicVolume = 0.25f;
    m->soundVolume = 0.75f;
    m->relativeControl = true;
    m->gameMission = 4;
    m->checkPointPathLevel = 2;
    m->checkPointPosition = 6000;
    m->checkPointFighterWeaponType = 3;
    m->checkPointFighterWeaponUpgrade = 2;
    m->checkPointFighterLife = 1;
    m->checkPointFighterBomb = 5;
    m->checkPointTotalScore = 123456;
    m->setCheckPointGameDifficulty("hard");
    m->setGameDifficulty("normal");  // the live difficulty is not what is stored
    m->saveData();

    store().reload();  // as read by the next launch
    EXPECT_EQ(store().getIntegerForKey("checkPointPosition"), 6000);
    EXPECT_EQ(store().getStringForKey("gameDifficulty"), "hard");
    EXPECT_TRUE(store().getBoolForKey("relativeControl"));

    // Without the purge, model() would hand back the same object and the checks below would only
    // see values still in memory.
    DataModel::purgeSharedDataModel();
    DataModel* n = model();
    EXPECT_FLOAT_EQ(n->musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(n->soundVolume, 0.75f);
    EXPECT_TRUE(n->relativeControl);
    EXPECT_EQ(n->gameMission, 4);
    EXPECT_EQ(n->checkPointPathLevel, 2);
    EXPECT_EQ(n->checkPointFighterWeaponType, 3);
    EXPECT_EQ(n->checkPointFighterWeaponUpgrade, 2);
    EXPECT_EQ(n->checkPointFighterLife, 1);
    EXPECT_EQ(n->checkPointFighterBomb, 5);
    EXPECT_EQ(n->checkPointTotalScore, 123456);
    EXPECT_EQ(n->getCheckPointGameDifficulty(), "hard");
    // Neither the "normal" that was live before nor the stored "hard" carries over: the live
    // difficulty starts at its default.
    EXPECT_EQ(n->getGameDifficulty(), "easy");

    // A new game resets the check point and the craft, not the settings or difficulties.
    n->setTotalScore(99);
    n->newGameData();
    EXPECT_EQ(n->gameMission, 0);
    EXPECT_EQ(n->checkPointPosition, 0);
    EXPECT_EQ(n->checkPointFighterLife, 3);
    EXPECT_EQ(n->getTotalScore(), 0);
    EXPECT_TRUE(n->relativeControl);
    EXPECT_EQ(n->getCheckPointGameDifficulty(), "hard");
}

TEST_F(AppStateTest, DamagedSettingsFileStartsWithDefaultsAndIsKeptAside) {
    // clang-format off
    struct Case { const char* name; std::string bytes; };
    // The binary text needs its length of 17 spelled out, since a plain literal would end at the
    // first zero byte, after four characters. The truncated file still holds a complete
    // musicVolume line of 0.2, yet the default 1.0 is expected: a damaged file is dropped as a
    // whole, not read up to the damage.
    const Case cases[] = {
        {"binary", std::string("\x7f\x45\x4c\x46\x00\x01\xff\xfe\x00garbage\0", 17)},
        {"truncated", "zorvanth-settings 1\nmusicVolume\tf\t0.2\ngameMission\ti\t"},
        {"empty", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder so that a .bad file kept by the case before cannot pass for this
        // one's.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        const std::string file = store().getFilePath();
        { std::ofstream(file, std::ios::binary) << c.bytes; }
        store().reload();
        DataModel::purgeSharedDataModel();
        EXPECT_FLOAT_EQ(model()->musicVolume, 1.0f);
        EXPECT_EQ(model()->gameMission, 0);
        EXPECT_EQ(model()->getCheckPointGameDifficulty(), "easy");
        model()->saveData();
        // The copy is looked for after saveData has run, so writing new settings must not cost the
        // old bytes. For the empty file there is nothing to keep and no copy is asked for.
        if (!c.bytes.empty()) {
            std::ifstream kept(file + ".bad", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes, c.bytes);  // the old progress is still on disk
        }
    }
}

// Reads ranks 1 to 10 straight from the store, so the result shows what was written and not what a
// model holds.
std::vector<int> highScores(const std::string& difficulty) {
    std::vector<int> table;
    for (int rank = 1; rank <= 10; ++rank)
        table.push_back(eng::KeyValueStore::instance().getIntegerForKey(DataModel::highScoreKey(difficulty, rank)));
    return table;
}

TEST_F(AppStateTest, HighScoreEntersAtItsRankAndMovesTheRestDown) {
    // clang-format off
    struct Case { std::vector<int> before; int score; std::vector<int> after; };
    // clang-format on
    const std::vector<int> full = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // A score enters only if it beats an entry. 3000 does not beat the 3000 at rank 2 but beats
    // the 0 at rank 3, so it appears twice; against a full table ending in 1, a score of 1 beats
    // nothing and the table stays. A score of 0 cannot enter even where there are empty places.
    const Case cases[] = {
        {{5000, 3000, 0, 0, 0, 0, 0, 0, 0, 0}, 4000, {5000, 4000, 3000, 0, 0, 0, 0, 0, 0, 0}},
        {{5000, 3000, 0, 0, 0, 0, 0, 0, 0, 0}, 3000, {5000, 3000, 3000, 0, 0, 0, 0, 0, 0, 0}},
        {{5000, 3000, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {5000, 3000, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{5000, 3000, 0, 0, 0, 0, 0, 0, 0, 0}, 9000, {9000, 5000, 3000, 0, 0, 0, 0, 0, 0, 0}},
        {full, 11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},  // only the tenth drops out
        {full, 1, full},                               // equal to the last: below the table
        {full, 0, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // All ten ranks are written again for each case, because the case before has shifted them.
        for (int rank = 1; rank <= 10; ++rank)
            store().setIntegerForKey(DataModel::highScoreKey("normal", rank), c.before[rank - 1]);
        // A marker in another difficulty's table, which must come through the save untouched.
        store().setIntegerForKey("easyHighScores1", 777);
        model()->setGameDifficulty("normal");
        model()->setTotalScore(c.score);
        model()->saveHighScores();
        store().reload();  // flushed to disk
        EXPECT_EQ(highScores("normal"), c.after);
        EXPECT_EQ(store().getIntegerForKey("easyHighScores1"), 777);
    }
    // The keys are the difficulty, a fixed middle and the rank without padding. They are names on
    // disk, so changing the format would orphan the scores players already have.
    EXPECT_EQ(DataModel::highScoreKey("hard", 10), "hardHighScores10");
    EXPECT_EQ(DataModel::continueKey("infinity"), "infinityContinue");
}

// There is no HUD layer in this test, so the setters must manage without one to update.
TEST_F(AppStateTest, LiveCountersWithoutADisplayOnlyStore) {
    model()->setFighterLife(7);
    model()->setFighterBomb(1);
    model()->setTotalScore(2500);
    EXPECT_EQ(model()->getFighterLife(), 7);
    EXPECT_EQ(model()->getFighterBomb(), 1);
    EXPECT_EQ(model()->getTotalScore(), 2500);
}

TEST_F(AppStateTest, SharedBatchIsMadeOnceAndClearDataDropsEverything) {
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    eng::RefPtr<eng::Node> otherParent(eng::Node::create());
    eng::SpriteBatch* a = model()->sharedSpriteBatch("Images/dot.png", parent, 5);
    ASSERT_NE(a, nullptr);
    // The picture alone decides which batch is returned; the parent and z of a later call are
    // ignored.
    EXPECT_EQ(model()->sharedSpriteBatch("Images/dot.png", otherParent, 9), a);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(otherParent->getChildrenCount(), 0u);  // a later caller gets the first parent's batch
    EXPECT_EQ(a->getZOrder(), 5);
    EXPECT_EQ(a->getCapacity(), 29u);
    EXPECT_EQ(model()->getSpriteBatches().size(), 1u);
    // The same picture gives a separate particle batch, so the parent then has two children. A
    // later request for a smaller capacity, 10 instead of 300, still returns the first one.
    eng::ParticleBatch* sparks = model()->sharedParticleBatch("Images/dot.png", 300, parent, 2);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(model()->sharedParticleBatch("Images/dot.png", 10, otherParent, 0), sparks);
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    model()->preloadEnemyPath("curve.xml");
    model()->clearData();
    // The second call finds everything already dropped and must cope with that.
    model()->clearData();
    EXPECT_TRUE(model()->getSpriteBatches().empty());
    EXPECT_TRUE(model()->getPreloadPaths().empty());
    EXPECT_EQ(model()->getFighter(), nullptr);
    EXPECT_TRUE(model()->getParticleBatches().empty());
    EXPECT_EQ(parent->getChildrenCount(), 2u);  // the parent still owns its children
    // The old batch is still alive under its parent, so a new one cannot happen to reuse its
    // address and the comparison is meaningful.
    EXPECT_NE(model()->sharedSpriteBatch("Images/dot.png", otherParent, 1), a);
}

}  // namespace

// Preparing a batch does the allocating early and keeps it out of the scene and out of the model's
// list. The first sharedSpriteBatch call then attaches it, which has to cost no allocation in the
// middle of a battle.
TEST_F(AppStateTest, PreparedBatchJoinsTheSceneAtFirstUseInTheOrderOfThatUse) {
    BattleRoster& roster = BattleRoster::current();
    roster.prepareSpriteBatch("Images/dot.png", 64);
    roster.prepareSpriteBatch("Images/dot.png", 8);  // the first preparation stands
    EXPECT_TRUE(model()->getSpriteBatches().empty());

    eng::RefPtr<eng::Node> parent(eng::Node::create());
    // Room for both children is reserved here, so that adding the batch inside the counted block
    // does not grow the parent's list and spoil the count.
    parent->reserveChildren(2);  // the layer's own list is not the batch's to grow
    eng::Node* before = eng::Node::create();
    parent->addChild(before, 5);
    eng::SpriteBatch* batch = nullptr;
    {
        zvtest::AllocationScope scope;
        batch = roster.sharedSpriteBatch("Images/dot.png", parent, 5);
        EXPECT_EQ(scope.count(), 0u);
    }
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), parent.get());
    EXPECT_EQ(batch->getZOrder(), 5);
    // Sorted after the sibling of its z that came first, as a batch made at that use would be.
    ASSERT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(parent->getChildren()[0], before);
    EXPECT_EQ(parent->getChildren()[1], batch);
    // The capacity shows that the first preparation of 64 was used and the later one of 8 did not
    // replace it.
    EXPECT_GE(batch->getChildren().capacity(), 64u);
    EXPECT_EQ(roster.sharedSpriteBatch("Images/dot.png", parent, 5), batch);
    EXPECT_EQ(model()->getSpriteBatches().size(), 1u);

    model()->clearData();
    // Prepared but never used, so it is in no scene when the second clearData runs; that call has
    // to drop it all the same.
    roster.prepareSpriteBatch("Images/dot.png", 4);
    model()->clearData();
    EXPECT_TRUE(model()->getSpriteBatches().empty());
    // If the batch prepared with room for 4 had survived, it would be returned here and the
    // capacity check below would fail.
    eng::SpriteBatch* fresh = roster.sharedSpriteBatch("Images/dot.png", nullptr, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_LT(fresh->getChildren().capacity(), 4u);  // a battle's end drops what it prepared
}
