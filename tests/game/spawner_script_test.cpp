// The spawner: one entry per frame when its height is reached, the dispatch by entry name
// and kind, check points, chained level paths, the endless restart and the mission's end.
#include <gtest/gtest.h>

#include "player/EnemyProjectile.h"
#include "squadron_fixture.h"

using eng::Vec2;
using rules_test::RulesTest;

namespace {

// Steps the layer's spawner frame by frame against scripts built in memory. A script is a list of
// level paths, each a list of entries ordered by height. The tests work on the front path and read
// what is left of it, along with the enemies made and the check point fields in the model. SetUp
// leaves the path list empty, so each test pushes its own entries before running frames.
class SpawnerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The tail of the battle's tick.
        layer()->schedule([this](float dt) { layer()->spawnsEnemy(dt); }, "spawner", 0);
        // At 480 an entry with pos_y of 480 or less is due on the first frame. Tests that need to
        // count the climb set the position back to 0.
        layer()->script().setScrollPosition(480);
    }

    // The height is written after the extra attributes, so posY wins over a pos_y passed in extra.
    // std::to_string writes it with decimals, 100 as "100.000000".
    static eng::RefPtr<ScriptEntry> scriptEntry(const char* name, float posY,
                                                std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
        eng::RefPtr<ScriptEntry> e(new ScriptEntry());
        // Drops the reference that came with new, so that the RefPtr alone owns the entry and it
        // goes with its last holder.
        e->release();
        e->name = name;
        e->attribute = entry(extra);
        e->attribute["pos_y"] = std::to_string(posY);
        return e;
    }
    // A jet that falls straight down from x = 200.
    static eng::RefPtr<ScriptEntry> jetEntry(float posY, const char* num = nullptr) {
        // pos_x is in script units, half a screen point: "100" puts the jet at x = 200.
        auto e = scriptEntry("jet_att", posY, {{"e_type", "ET_JET_01"}, {"pos_x", "100"}, {"path", "none"}});
        if (num) e->attribute["num"] = num;
        return e;
    }
    LevelPaths& script() { return layer()->script().levelPaths(); }
    // A finished path is taken off the list, so the list may be empty here, and front() on an
    // empty vector is undefined.
    size_t entriesLeft() { return script().empty() ? 0 : script().front().size(); }
};

}  // namespace

TEST_F(SpawnerTest, EntriesAtTheSameHeightStartOnConsecutiveFrames) {
    // The first two are already below 480 and due together, yet only one may start per frame. The
    // third lies far above and must still be waiting after the extra five frames.
    script().push_back({jetEntry(100), jetEntry(100), jetEntry(5000)});
    runFrames(1);
    EXPECT_EQ(enemies().size(), 1u);
    runFrames(1);
    EXPECT_EQ(enemies().size(), 2u);
    runFrames(5);
    EXPECT_EQ(enemies().size(), 2u);
    EXPECT_EQ(entriesLeft(), 1u);
}

// Only the exact name "jet_att" with an exactly spelled jet kind makes an enemy. A wrong case, a
// missing zero or another entry name makes none, but the entry must still go, or it would block
// those behind it.
TEST_F(SpawnerTest, EveryEntryIsConsumedWhateverItMakes) {
    // clang-format off
    struct Case { const char* name; const char* type; size_t jets; };
    const Case cases[] = {
        {"jet_att", "ET_JET_05", 1},         {"jet_att", "ET_JET_5", 0},
        {"jet_att", "et_jet_05", 0},         {"combo_att", "ET_BATTLESHIP_BOSS", 0},
        {"combo_att", "ET_BIGBATTLESHIP_BOSS", 0}, {"combo_att", "ET_NOTHING", 0},
        {"boss_att", "ET_JET_05", 0},        {"Jet_att", "ET_JET_05", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.type);
        script().clear();
        // The entry at 9000 stays out of reach and keeps the path from ending, so one entry left
        // means that just the tested one was consumed.
        script().push_back({scriptEntry(c.name, 0, {{"e_type", c.type}, {"pos_x", "100"}}), jetEntry(9000)});
        // Jets from earlier cases are still flying, so the case is judged by the growth of the
        // list and not by its size.
        const size_t before = enemies().size();
        runFrames(1);
        EXPECT_EQ(entriesLeft(), 1u);
        EXPECT_EQ(enemies().size() - before, c.jets);
    }
}

TEST_F(SpawnerTest, SecondLevelPathStartsFromItsOwnBeginning) {
    // Speed 60 moves the script 30 units a second, which is 0.5 a frame at 60 frames a second.
    layer()->setTileMapSpeed(60);  // 0.5 script units a frame
    script().push_back({scriptEntry("probe_att", 400)});
    script().push_back({scriptEntry("probe_att", 400), jetEntry(9000)});
    runFrames(1);  // a fresh mission stands at 480: the first entry starts at once
    ASSERT_EQ(script().size(), 1u);
    // The end of a path sets the position to 0, not to the 480 of a fresh mission. Were the old
    // position kept, the second entry at 400 would start at once.
    EXPECT_EQ(layer()->script().scrollPosition(), 0);
    // 799 frames of 0.5 give 399.5, just short of 400; the next frame reaches it.
    runFrames(799);
    EXPECT_EQ(entriesLeft(), 2u);
    runFrames(1);  // 400 / 30 s after the first path ended
    EXPECT_EQ(entriesLeft(), 1u);
}

// 100 s are 6000 frames, and at 0.5 units a frame the script then stands at 3000. A bomb puts this
// off by 240 frames, or 4 s, but the position recorded is still 3000.
TEST_F(SpawnerTest, CheckPointEveryHundredSecondsAndABombDelaysIt) {
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "with a bomb" : "without");
        script().clear();
        // Too high to be reached in this run, so the path does not end and move the check point
        // itself.
        script().push_back({jetEntry(99999)});
        layer()->script().setScrollPosition(0);
        // The second round needs this reset: the 3000 left by the first would fail the check made
        // just before the check point is due.
        model()->checkPointPosition = 0;
        model()->checkPointTotalScore = 0;
        model()->setTotalScore(4321);
        model()->setFighterLife(2);
        model()->setFighterBomb(1);
        model()->fighterWeaponType = 2;
        model()->fighterWeaponUpgrade = 3;
        if (bomb) {
            runFrames(600);
            layer()->bombTrigger();
        }
        const int expected = bomb ? 6000 + 240 : 6000;
        // Stops two frames short of the expected one; the three frames that follow end one past
        // it. With the bomb, the 600 frames already run are taken off: 6240 - 600 - 2 = 5638.
        runFrames(expected - (bomb ? 600 : 0) - 2);
        EXPECT_EQ(model()->checkPointPosition, 0);
        runFrames(3);
        EXPECT_EQ(model()->checkPointPosition, 3000);
        EXPECT_EQ(model()->checkPointPathLevel, 0);
        EXPECT_EQ(model()->checkPointTotalScore, 4321);
        EXPECT_EQ(model()->checkPointFighterLife, 2);
        EXPECT_EQ(model()->checkPointFighterBomb, 1);
        EXPECT_EQ(model()->checkPointFighterWeaponType, 2);
        EXPECT_EQ(model()->checkPointFighterWeaponUpgrade, 3);
        EXPECT_EQ(model()->getCheckPointGameDifficulty(), "easy");
    }
}

// Both entries are due at once, so each frame finishes one path. The first frame resets the
// position and raises the path level; the second has no next path to move to and only stores the
// new score.
TEST_F(SpawnerTest, EndOfALevelPathMovesTheCheckPointToTheNextAndSnapshots) {
    script().push_back({scriptEntry("probe_att", 0)});
    script().push_back({scriptEntry("probe_att", 0)});
    model()->checkPointPosition = 3000;
    model()->checkPointPathLevel = 0;
    model()->setTotalScore(500);
    runFrames(1);
    EXPECT_EQ(model()->checkPointPosition, 0);
    EXPECT_EQ(model()->checkPointPathLevel, 1);
    EXPECT_EQ(model()->checkPointTotalScore, 500);

    model()->setTotalScore(900);
    runFrames(1);  // the last path: only the snapshot
    EXPECT_TRUE(script().empty());
    EXPECT_EQ(model()->checkPointPathLevel, 1);
    EXPECT_EQ(model()->checkPointPosition, 0);
    EXPECT_EQ(model()->checkPointTotalScore, 900);
}

TEST_F(SpawnerTest, EndlessModeRestartsFasterWithLargerSquadronsAndNoCheckPoints) {
    model()->setGameDifficulty("infinity");
    layer()->setTileMapSpeed(60);
    layer()->setEnemyJetSpeed(80);
    layer()->setEnemyBulletSpeed(40);
    auto squadron = jetEntry(1000, "2");
    // The level paths themselves stay empty, so the first frame already begins a pass by filling
    // them from this source.
    layer()->script().endlessSource().push_back({squadron});
    layer()->script().setScrollPosition(0);

    // Where the script stands on the frame each pass begins.
    std::vector<float> restartedAt;
    int floor = layer()->tileMapSpeed();
    layer()->schedule(
        [&](float) {
            // The floor speed changes once with each pass, so a change marks the frame on which a
            // pass began.
            if (layer()->tileMapSpeed() != floor) restartedAt.push_back(layer()->script().scrollPosition());
            floor = layer()->tileMapSpeed();
        },
        "watch", 0);

    // Each pass also sends larger squadrons (EndlessPass), the kept entry unchanged.
    // clang-format off
    struct Pass { int floor, jets, bullets; const char* squadron; };
    // Jet and bullet speeds grow by 1.3 and lose their fraction: 80, 104, then 135.2 cut to 135;
    // 40, 52, then 67.6 cut to 67. The squadron grows by one jet a pass, from 2 to 3 to 4.
    const Pass passes[] = {{66, 104, 52, "3"}, {72, 135, 67, "4"}};
    // clang-format on
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.floor);
        ASSERT_TRUE(runUntil([&] { return layer()->tileMapSpeed() == p.floor; }, 2000));
        EXPECT_EQ(layer()->enemyJetSpeed(), p.jets);
        EXPECT_EQ(layer()->enemyBulletSpeed(), p.bullets);
        ASSERT_FALSE(layer()->script().levelPaths().empty());
        ASSERT_FALSE(layer()->script().levelPaths().front().empty());
        EXPECT_EQ(layer()->script().levelPaths().front().front()->getAttribute("num"), p.squadron);
        // From 480 the entry at 1000 is 520 units away; at floor speed 66, 0.55 units a frame,
        // that takes about 945 frames, well inside the limit.
        ASSERT_TRUE(runUntil([&] { return !enemies().empty(); }, 2000));
    }
    layer()->unschedule("watch");
    EXPECT_EQ(restartedAt, std::vector<float>({480, 480}));
    // Passes must enlarge copies. Were the source entry itself raised, the growth would carry into
    // the source that later passes start from.
    EXPECT_EQ(squadron->getAttribute("num"), "2");
    EXPECT_EQ(model()->checkPointPosition, 0);
    EXPECT_EQ(model()->checkPointPathLevel, 0);
    EXPECT_FALSE(layer()->isMissionCompleteScheduled());
}

// The end needs an empty script, no enemy left and no respawn pending. Only then is it scheduled,
// and it takes effect 180 frames later.
TEST_F(SpawnerTest, MissionEndsThreeSecondsAfterTheSkyIsClearNeverDuringARespawn) {
    addFighterBody(Vec2(320, 200), nullptr);
    script().push_back({jetEntry(0)});
    runFrames(1);
    ASSERT_EQ(enemies().size(), 1u);
    // Holds the jet after it leaves the enemy list, since the test still has to remove it through
    // this pointer.
    eng::RefPtr<EnemyAircraft> last = enemies()[0];
    EnemyProjectile::createProjectileAtPostion(Vec2(300, 900), Vec2(300, 100));
    runFrames(30);
    EXPECT_FALSE(layer()->isMissionCompleteScheduled()) << "an enemy is still out";

    layer()->setSpawnHoldTime(3);  // the craft is waiting to come back
    // The hold was set before any frame could run with the sky clear, so the respawn alone now
    // keeps the mission open. The bullet must also survive this wait.
    last->removeEnemyAircraftAnimated(true);
    runFrames(60);
    EXPECT_FALSE(layer()->isMissionCompleteScheduled());
    EXPECT_EQ(model()->getEnemyProjectileArray().size(), 1u);

    layer()->setSpawnHoldTime(0);
    runFrames(1);
    EXPECT_TRUE(layer()->isMissionCompleteScheduled());
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty()) << "bullets in flight are cleared";
    // 178 frames are just under 3 s, and the craft is still there; the next two complete the 180.
    runFrames(178);
    EXPECT_NE(layer()->craftBody(), nullptr);
    EXPECT_EQ(layer()->battleEnd(), GameScene::BattleEnd::None);
    runFrames(2);
    EXPECT_EQ(layer()->craftBody(), nullptr);
    EXPECT_EQ(layer()->battleEnd(), GameScene::BattleEnd::MissionComplete);
}

TEST_F(SpawnerTest, EndlessSpeedsFollowTheirCurveThenHoldAtACeiling) {
    model()->setGameDifficulty("infinity");
    layer()->setTileMapSpeed(64);
    layer()->setEnemyJetSpeed(144);
    layer()->setEnemyBulletSpeed(252);
    // An entry at height 0 is due as soon as a pass starts at 480, so passes follow one another
    // within a few frames.
    layer()->script().endlessSource().push_back({scriptEntry("probe_att", 0)});
    layer()->script().setScrollPosition(0);
    std::vector<int> jets;
    int seen = layer()->enemyJetSpeed();
    layer()->schedule(
        [&](float) {
            // Stores just the changes, so the list stops growing once the speed holds at its
            // ceiling.
            if (layer()->enemyJetSpeed() != seen) jets.push_back(seen = layer()->enemyJetSpeed());
        },
        "watch", 0);
    runFrames(600);  // far more passes than a player sees in two hours
    layer()->unschedule("watch");
    // Each value is the last one times 1.3 without its fraction: 144 gives 187.2, so 187, and 187
    // gives 243.1, so 243. After 531 the result would be 690, which the ceiling cuts to 600.
    EXPECT_EQ(jets, std::vector<int>({187, 243, 315, 409, 531, 600}));
    EXPECT_EQ(layer()->enemyBulletSpeed(), 1000);
    EXPECT_EQ(layer()->tileMapSpeed(), 200);

    // A mission that starts above a ceiling keeps its own speed.
    layer()->setEnemyJetSpeed(5000);
    // Emptying the paths makes the spawner begin another pass, which must not pull 5000 down to
    // 600.
    layer()->script().levelPaths().clear();
    runFrames(3);
    EXPECT_EQ(layer()->enemyJetSpeed(), 5000);
}

TEST_F(SpawnerTest, CheckPointBeyondTheScriptIsDroppedAndTheMissionStartsOver) {
    // clang-format off
    struct Case { int pathLevel, position; bool kept; };
    // A check point holds while its path exists and an entry lies beyond it. 9000 is past the
    // second path's last entry at 5000, 6000 is past the first path's 4000, and level 2 would need
    // a third path.
    const Case cases[] = {
        {0, 3000, true}, {1, 3000, true}, {1, 9000, false}, {2, 0, false}, {0, 6000, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pathLevel) + " at " + std::to_string(c.position));
        script().clear();
        script().push_back({jetEntry(1000), jetEntry(4000)});
        script().push_back({jetEntry(2000), jetEntry(5000)});
        layer()->setTileMapSpeed(60);
        model()->checkPointPathLevel = c.pathLevel;
        model()->checkPointPosition = c.position;
        // No frames run in this test, so entries disappear only through this call.
        layer()->scrollToCheckPointPosition();
        if (c.kept) {
            EXPECT_EQ(script().size(), 2u - c.pathLevel);
            EXPECT_EQ(entriesLeft(), 1u);
            EXPECT_EQ(model()->checkPointPosition, c.position);
            // The script resumes 150 units before the check point, 5 s of scrolling at speed 60:
            // 3000 gives 2850. Entries below the check point are gone, so 1000 or 2000 does not
            // start again.
            EXPECT_FLOAT_EQ(layer()->script().scrollPosition(), c.position - 150.0f);
        } else {
            EXPECT_EQ(script().size(), 2u);
            EXPECT_EQ(entriesLeft(), 2u);
            EXPECT_EQ(model()->checkPointPathLevel, 0);
            EXPECT_EQ(model()->checkPointPosition, 0);
            EXPECT_FLOAT_EQ(layer()->script().scrollPosition(), 480.0f);
        }
    }
}
