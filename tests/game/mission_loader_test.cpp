// The battle layer's mission loader over small mission folders: block choice, level paths,
// the endless backup, the jump to a check point, and hostile data.
#include <climits>

#include "app_env.h"
#include "battle/GameScene.h"
#include "enemies/EnemyPath.h"

namespace {

class MissionLoaderTest : public GameStateTest {
protected:
    void TearDown() override {
        scene_ = nullptr;
        GameStateTest::TearDown();
    }
    // A layer with only its mission data loaded, as the set-up does first.
    GameScene& load(const std::string& difficulty, int mission) {
        model()->setGameDifficulty(difficulty);
        model()->gameMission = mission;
        GameScene* s = new GameScene();
        scene_ = s;
        s->release();
        s->loadGameSettings();
        return *s;
    }
    static std::vector<float> positions(const LevelPath& path) {
        std::vector<float> out;
        for (const auto& e : path) out.push_back(e->getFloat("pos_y"));
        return out;
    }
    eng::RefPtr<GameScene> scene_;
};

TEST_F(MissionLoaderTest, MissionBlockGivesSpeedsLevelPathsAndPaths) {
    GameScene& s = load("easy", 1);
    EXPECT_EQ(s.enemyBulletSpeed(), 200);
    EXPECT_EQ(s.enemyJetSpeed(), 79);
    EXPECT_EQ(s.tileMapSpeed(), 60);
    ASSERT_EQ(s.script().levelPaths().size(), 2u);  // "m1" is empty
    EXPECT_EQ(positions(s.script().levelPaths()[0]), (std::vector<float>{100, 480, 2000}));
    EXPECT_EQ(positions(s.script().levelPaths()[1]), (std::vector<float>{1000, 2999.5f, 3000, 3500}));
    const ScriptEntry& tank = *s.script().levelPaths()[1][2];
    EXPECT_EQ(tank.name, "combo_att");
    EXPECT_EQ(tank.sumOfChild("hp"), 350);
    EXPECT_EQ(tank.sumOfChild("score"), 750);
    EXPECT_TRUE(s.script().endlessSource().empty());

    // The splines were read once into the cache: 4 plain points, 3 stretched.
    EnemyPath* curve = model()->getEnemyPath("curve.xml");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->count(), 4u);
    EXPECT_EQ(curve->at(0), eng::Vec2(100, 960));
    EnemyPath* stretched = model()->getEnemyPath("stretch.xml");
    ASSERT_NE(stretched, nullptr);
    ASSERT_EQ(stretched->count(), 3u);
    EXPECT_NEAR(stretched->at(0).y, 1160, 1e-3);  // 200 above a 960-point screen
    EXPECT_NEAR(stretched->at(2).y, -200, 1e-3);
    EXPECT_EQ(stretched->at(1).x, 80);
    EXPECT_EQ(model()->getEnemyPath("never-loaded.xml"), nullptr);
}

TEST_F(MissionLoaderTest, MissionSixAndTheEndlessModeUseTheirOwnBlocks) {
    GameScene& six = load("easy", 6);
    EXPECT_EQ(six.tileMapSpeed(), 72);
    ASSERT_EQ(six.script().levelPaths().size(), 1u);
    EXPECT_EQ(six.script().levelPaths()[0][0]->sumOfChild("hp"), 5000);

    GameScene& endless = load("infinity", 0);
    EXPECT_EQ(endless.enemyBulletSpeed(), 180);  // block id 0, not the first block in the file
    EXPECT_EQ(endless.tileMapSpeed(), 48);
    ASSERT_EQ(endless.script().levelPaths().size(), 2u);
    endless.script().keepForEndless();
    ASSERT_EQ(endless.script().endlessSource().size(), 2u);
    EXPECT_EQ(endless.script().endlessSource()[1][0].get(),
              endless.script().levelPaths()[1][0].get());  // shared entries
    endless.script().levelPaths().pop_front();
    endless.script().levelPaths().front().clear();  // the spawner consumes the script, the backup keeps it
    EXPECT_EQ(endless.script().endlessSource()[0].size(), 2u);
    EXPECT_EQ(endless.script().endlessSource()[1].size(), 2u);
}

TEST_F(MissionLoaderTest, CheckPointDropsWhatWasPlayedAndRewindsFiveSeconds) {
    struct Case {
        const char* name;
        int pathLevel, position;
        float scroll;
        size_t levelPaths;
        std::vector<float> firstPath;
    };
    const Case cases[] = {
        {"fresh start", 0, 0, 480, 2, {100, 480, 2000}},
        {"second path at 3000", 1, 3000, 2850, 1, {3000, 3500}},
        // Past the last entry of its path, or of the mission: dropped, the mission starts over.
        {"first path at 3000", 0, 3000, 480, 2, {100, 480, 2000}},
        {"beyond the loaded paths", 5, 3000, 480, 2, {100, 480, 2000}},
        {"negative level from a damaged store", -1, 3000, 480, 2, {100, 480, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model()->checkPointPathLevel = c.pathLevel;
        model()->checkPointPosition = c.position;
        GameScene& s = load("easy", 1);
        s.scrollToCheckPointPosition();
        EXPECT_FLOAT_EQ(s.script().scrollPosition(), c.scroll);
        ASSERT_EQ(s.script().levelPaths().size(), c.levelPaths);
        EXPECT_EQ(positions(s.script().levelPaths()[0]), c.firstPath);
    }
}

TEST_F(MissionLoaderTest, NoMissionBlockLeavesAnEmptyScript) {
    model()->checkPointPathLevel = 1;
    model()->checkPointPosition = 3000;
    GameScene& s = load("easy", 3);
    EXPECT_EQ(s.tileMapSpeed(), 0);
    EXPECT_TRUE(s.script().levelPaths().empty());
    s.scrollToCheckPointPosition();
    EXPECT_FLOAT_EQ(s.script().scrollPosition(), 3000);
}

TEST_F(MissionLoaderTest, HostileMissionDataIsHarmless) {
    store().setIntegerForKey("easyHighScores1", 5000);
    store().setIntegerForKey("easyContinue", 4);
    store().flush();

    // clang-format off
    struct Case { const char* difficulty; int bullet, tile; size_t levelPaths; };
    const Case cases[] = {
        {"binary", 0, 0, 0},
        {"truncated", 200, 60, 0},  // the block header survived, its maps did not
        {"missing", 0, 0, 0},
        {"..", 0, 0, 0},
        {"../easy", 0, 0, 0},
        {"easy/.", 0, 0, 0},
        {"/easy", 0, 0, 0},
        {"", 0, 0, 0},
        {"odd", 0, INT_MAX, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        GameScene& s = load(c.difficulty, 1);
        EXPECT_EQ(s.enemyBulletSpeed(), c.bullet);
        EXPECT_EQ(s.tileMapSpeed(), c.tile);
        EXPECT_EQ(s.script().levelPaths().size(), c.levelPaths);
        s.scrollToCheckPointPosition();
        model()->clearData();
    }
    // A difficulty name with a NUL never reaches the file system either.
    EXPECT_EQ(DataModel::missionResourcePath(std::string("easy\0x", 6), "GameSettings.xml"), "");
    EXPECT_EQ(DataModel::missionResourcePath("easy", "GameSettings.xml"), "Path/easy/GameSettings.xml");

    // The odd folder: names leaving it load nothing, the odd entries are carried along.
    GameScene& odd = load("odd", 1);
    ASSERT_EQ(odd.script().levelPaths().size(), 3u);
    EXPECT_TRUE(odd.script().levelPaths()[0].empty());  // "../easy/first"
    EXPECT_TRUE(odd.script().levelPaths()[1].empty());  // "sub/dir"
    ASSERT_EQ(odd.script().levelPaths()[2].size(), 4u);
    EXPECT_EQ(odd.script().levelPaths()[2][1]->getInt("num"), -5);
    EXPECT_FLOAT_EQ(odd.script().levelPaths()[2][1]->getFloat("hit_point"), 0);
    EXPECT_EQ(odd.script().levelPaths()[2][2]->sumOfChild("hp"), 7);  // the later <hp> replaced the first
    EnemyPath* escaped = model()->getEnemyPath("../easy/curve.xml");
    ASSERT_NE(escaped, nullptr);
    EXPECT_EQ(escaped->count(), 0u);  // never opened: treated as missing
    EnemyPath* flat = model()->getEnemyPath("flat.xml");
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->isStretched());
    EXPECT_EQ(flat->at(2), eng::Vec2(6, 950));
    EXPECT_EQ(model()->getEnemyPath("missing.xml")->count(), 0u);

    // Nothing the player had stored was touched.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("easyHighScores1"), 5000);
    EXPECT_EQ(store().getIntegerForKey("easyContinue"), 4);
}

TEST_F(MissionLoaderTest, SecondPreloadOfAPathReadsNoFile) {
    const std::filesystem::path root = dataDir_ + "/assets";
    std::filesystem::create_directories(root / "Path/easy");
    std::filesystem::copy_file(std::string(ZV_TEST_FIXTURES) + "/Path/easy/curve.xml", root / "Path/easy/curve.xml");
    eng::FileUtils::instance().setAssetRoot(root.string());

    model()->preloadEnemyPath("curve.xml");
    EnemyPath* first = model()->getEnemyPath("curve.xml");
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(root / "Path/easy/curve.xml");
    model()->preloadEnemyPath("curve.xml");
    EXPECT_EQ(model()->getEnemyPath("curve.xml"), first);
    EXPECT_EQ(first->count(), 4u);

    model()->clearData();  // a new battle reads its paths again
    model()->preloadEnemyPath("curve.xml");
    EXPECT_EQ(model()->getEnemyPath("curve.xml")->count(), 0u);
}

}  // namespace
