// A stored check point is never trusted: out-of-range counters come back to their range, a
// check point that names no mission is dropped; the live counters cannot overflow.
#include <climits>

#include "app_env.h"

namespace {

using StoredStateTest = GameStateTest;

// Puts raw values into the key-value store, drops the shared data model and checks what the next
// one loads. A row holds the stored and the expected values in the same struct, so they compare
// field by field. The last test leaves the store aside and drives the live model's setters past
// the ends of int.
struct Stored {
    const char* difficulty;
    int mission, pathLevel, position, life, bomb, score, weapon, upgrade;
};

// Writes all nine keys past the model's setters, so nothing stays from the row before and
// out-of-range values do reach the store.
void writeCheckPoint(const Stored& s) {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    store.setStringForKey("gameDifficulty", s.difficulty);
    store.setIntegerForKey("gameMission", s.mission);
    store.setIntegerForKey("checkPointPathLevel", s.pathLevel);
    store.setIntegerForKey("checkPointPosition", s.position);
    store.setIntegerForKey("checkPointFighterLife", s.life);
    store.setIntegerForKey("checkPointFighterBomb", s.bomb);
    store.setIntegerForKey("checkPointTotalScore", s.score);
    store.setIntegerForKey("checkPointFighterWeaponType", s.weapon);
    store.setIntegerForKey("checkPointFighterWeaponUpgrade", s.upgrade);
}

TEST_F(StoredStateTest, LoadedCheckPointIsBroughtIntoRange) {
    struct Case { const char* what; Stored stored; Stored loaded; };
    // Position goes down to a multiple of 3000: 4500 becomes 3000. Path level 7 or position -3000
    // sends both back to 0 with the mission kept; an unfit mission or difficulty leaves mission 0,
    // 3 lives, 3 bombs and no score.
    const Case cases[] = {
        {"in range stays", {"hard", 4, 2, 6000, 5, 7, 123456, 2, 3}, {"hard", 4, 2, 6000, 5, 7, 123456, 2, 3}},
        {"counters at the extremes", {"easy", 2, 0, 3000, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
         {"easy", 2, 0, 3000, 1, 99, 0, 3, 0}},
        {"no lives", {"normal", 1, 0, 0, 0, -5, 7, -1, 9}, {"normal", 1, 0, 0, 1, 0, 7, 0, 4}},
        {"position off the step", {"easy", 3, 1, 4500, 3, 3, 0, 0, 0}, {"easy", 3, 1, 3000, 3, 3, 0, 0, 0}},
        {"path level past the scripts", {"easy", 3, 7, 3000, 3, 3, 0, 0, 0}, {"easy", 3, 0, 0, 3, 3, 0, 0, 0}},
        {"negative position", {"easy", 3, 1, -3000, 3, 3, 0, 0, 0}, {"easy", 3, 0, 0, 3, 3, 0, 0, 0}},
        {"mission 7", {"easy", 7, 1, 3000, 2, 2, 50, 1, 1}, {"easy", 0, 0, 0, 3, 3, 0, 0, 0}},
        {"negative mission", {"hard", -1, 0, 0, 2, 2, 50, 1, 1}, {"hard", 0, 0, 0, 3, 3, 0, 0, 0}},
        {"endless has only mission 0", {"infinity", 2, 0, 0, 2, 2, 50, 1, 1}, {"infinity", 0, 0, 0, 3, 3, 0, 0, 0}},
        {"unknown difficulty", {"../x", 2, 0, 0, 2, 2, 50, 1, 1}, {"easy", 0, 0, 0, 3, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeCheckPoint(c.stored);
        store().setFloatForKey("musicVolume", 0.25f);
        // A model already loaded would not show the new row, so it goes before model() is called.
        DataModel::purgeSharedDataModel();
        const DataModel* m = model();
        const Stored& e = c.loaded;
        EXPECT_EQ(m->getCheckPointGameDifficulty(), e.difficulty);
        EXPECT_EQ(m->gameMission, e.mission);
        EXPECT_EQ(m->checkPointPathLevel, e.pathLevel);
        EXPECT_EQ(m->checkPointPosition, e.position);
        EXPECT_EQ(m->checkPointFighterLife, e.life);
        EXPECT_EQ(m->checkPointFighterBomb, e.bomb);
        EXPECT_EQ(m->checkPointTotalScore, e.score);
        EXPECT_EQ(m->checkPointFighterWeaponType, e.weapon);
        EXPECT_EQ(m->checkPointFighterWeaponUpgrade, e.upgrade);
        EXPECT_FLOAT_EQ(m->musicVolume, 0.25f) << "the settings survive a dropped check point";
    }
}

TEST_F(StoredStateTest, VolumesOutsideZeroToOneAreClamped) {
    store().setFloatForKey("musicVolume", 7.0f);
    // NaN compares false with every number, so a plain clamp need not catch it; the expected
    // volume is 0.5, not either end.
    store().setStringForKey("soundVolume", "nan");
    DataModel::purgeSharedDataModel();
    EXPECT_FLOAT_EQ(model()->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(model()->soundVolume, 0.5f);
}

TEST_F(StoredStateTest, LiveCountersSaturateInsteadOfOverflowing) {
    DataModel* m = model();
    m->setTotalScore(INT_MAX - 10);
    // The plain sum would pass INT_MAX, which is undefined for a signed int, so the limit must
    // hold before such a sum is formed.
    m->addToTotalScore(1000000000);
    EXPECT_EQ(m->getTotalScore(), INT_MAX);
    m->addToTotalScore(-5);
    EXPECT_EQ(m->getTotalScore(), INT_MAX - 5);
    m->setTotalScore(3);
    m->addToTotalScore(INT_MIN);
    EXPECT_EQ(m->getTotalScore(), 0);

    m->setFighterBomb(INT_MAX);
    // The + 1 is done here in int, before the setter sees it; it cannot overflow because the line
    // above left kMaxBombs, not INT_MAX.
    m->setFighterBomb(m->getFighterBomb() + 1);  // a bomb pickup
    EXPECT_EQ(m->getFighterBomb(), DataModel::kMaxBombs);
    m->setFighterLife(m->getFighterLife() - 10);
    EXPECT_EQ(m->getFighterLife(), 0);
    m->setFighterLife(INT_MAX);
    EXPECT_EQ(m->getFighterLife(), DataModel::kMaxLives);
}

}  // namespace
