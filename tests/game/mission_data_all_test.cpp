// Every mission as shipped, loaded by the battle layer's own loader: scripts that the spawner
// can play to the end, on paths that exist, and a campaign that gets harder.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_env.h"
#include "battle/GameScene.h"
#include "enemies/jets/ET_JET.h"
#include "enemies/EnemyPath.h"

namespace {

constexpr float kWidth = 640, kHeight = 960;

const char* const kCampaigns[] = {"easy", "normal", "hard"};
const std::set<std::string> kPickups = {"PI_GUN_FLUSH", "PI_GUN_STRAIGHT", "PI_ASSIST", "PI_SCORE_01",
                                        "PI_SCORE_02",  "PI_SCORE_03",     "PI_BOMB",   "PI_LIFE"};
// The composite kinds the spawner builds something for (or will, once they fly).
const std::set<std::string> kComposites = {"ET_TANK_SNOW",
                                           "ET_TANK_TINY",
                                           "ET_TANK_NORMAL",
                                           "ET_FIGHTER_MID_BOSS",
                                           "ET_SNOWFIGHTER_MID_BOSS",
                                           "ET_MID_BOSS_02",
                                           "ET_MID_BOSS_03",
                                           "ET_SNOW_BOSS_03",
                                           "ET_MID_BOSS_06",
                                           "ET_TINY_BATTLESHIP",
                                           "ET_SMALL_BATTLESHIP",
                                           "ET_BATTLESHIP_STANDARD",
                                           "ET_SUBMARINE_STANDARD",
                                           "ET_BATTLE_TANK_BOSS",
                                           "ET_FIGHTER_BOSS",
                                           "ET_AIRCRAFT_BOSS",
                                           "ET_BOSS_05",
                                           "ET_FIGHTER_BOSS_LV7",
                                           "ET_FIGHTER_BOSS_LV8"};
// Kinds that fly their path to its end and are then taken away: the end must be off the screen.
const std::set<std::string> kLeaveAtPathEnd = {"ET_JET_01", "ET_JET_02", "ET_JET_03", "ET_JET_04",
                                               "ET_JET_05", "ET_JET_06", "ET_JET_07B"};

// What one mission holds, as far as these checks care.
struct MissionFacts {
    int tileMapSpeed = 0, enemyJetSpeed = 0, enemyBulletSpeed = 0;
    double jetHitPoints = 0;  // sum of num x hit_point over the squadrons
    std::set<std::string> jetKinds, pickups;
    int lives = 0;                    // life pickups, wherever they ride
    std::vector<std::string> bosses;  // boss kinds, in script order
};

const std::set<std::string> kBosses = {"ET_BATTLE_TANK_BOSS", "ET_FIGHTER_BOSS",     "ET_AIRCRAFT_BOSS",
                                       "ET_BOSS_05",          "ET_FIGHTER_BOSS_LV7", "ET_FIGHTER_BOSS_LV8"};
bool isBossKind(const std::string& type) { return kBosses.count(type) > 0; }

class MissionDataAllTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        eng::FileUtils::instance().setAssetRoot(ZV_DEFAULT_ASSET_ROOT);
    }
    void TearDown() override {
        scene_ = nullptr;
        GameStateTest::TearDown();
    }

    GameScene& load(const std::string& difficulty, int mission) {
        model()->clearData();  // the path cache is per difficulty
        model()->setGameDifficulty(difficulty);
        model()->gameMission = mission;
        GameScene* s = new GameScene();
        scene_ = s;
        s->release();
        s->loadGameSettings();
        return *s;
    }

    static bool offScreen(const eng::Vec2& p) { return p.x < 0 || p.x > kWidth || p.y < 0 || p.y > kHeight; }

    // Loads one mission and checks every entry; returns what it found.
    MissionFacts check(const std::string& difficulty, int mission) {
        SCOPED_TRACE(difficulty + " mission " + std::to_string(mission));
        MissionFacts facts;
        GameScene& s = load(difficulty, mission);
        facts.tileMapSpeed = s.tileMapSpeed();
        facts.enemyJetSpeed = s.enemyJetSpeed();
        facts.enemyBulletSpeed = s.enemyBulletSpeed();
        EXPECT_GT(s.tileMapSpeed(), 0);
        EXPECT_GT(s.enemyJetSpeed(), 0);
        EXPECT_GT(s.enemyBulletSpeed(), 0);
        // An empty level path would hold the script, and the mission would never end.
        EXPECT_FALSE(s.script().levelPaths().empty());
        for (const LevelPath& path : s.script().levelPaths()) {
            EXPECT_FALSE(path.empty());
            float lastHeight = 0;
            for (const auto& entry : path) {
                const std::string& type = entry->getAttribute("e_type");
                SCOPED_TRACE(entry->name + " " + type + " at " + entry->getAttribute("pos_y"));
                if (entry->hasAttribute("item")) {
                    EXPECT_TRUE(kPickups.count(entry->getAttribute("item"))) << entry->getAttribute("item");
                    facts.pickups.insert(entry->getAttribute("item"));
                    facts.lives += entry->getAttribute("item") == "PI_LIFE" ? 1 : 0;
                }
                // Entries start in order: one written too early waits behind the one before.
                EXPECT_GE(entry->getFloat("pos_y"), lastHeight);
                lastHeight = entry->getFloat("pos_y");
                if (entry->name == "combo_att") {
                    EXPECT_TRUE(kComposites.count(type));
                    EXPECT_GT(entry->sumOfChild("hp"), 0);
                    if (isBossKind(type)) facts.bosses.push_back(type);
                    continue;
                }
                if (entry->name == "obj_att" || entry->name == "trt_att") {
                    // A floor unit off the screen's width is taken away at once.
                    const float x = 2 * entry->getFloat("pos_x");
                    EXPECT_TRUE(x > 0 && x < kWidth) << "a floor unit at x " << x;
                    EXPECT_GT(entry->getFloat("hit_point"), 0);
                    continue;
                }
                if (entry->name != "jet_att") {
                    ADD_FAILURE() << "the spawner knows no entry " << entry->name;
                    continue;
                }
                EXPECT_TRUE(ET_JET::isJetKind(type));
                EXPECT_GE(entry->getInt("num"), 1);
                EXPECT_GT(entry->getFloat("hit_point"), 0);
                facts.jetKinds.insert(type);
                facts.jetHitPoints += entry->getInt("num") * entry->getFloat("hit_point");
                if (entry->hasAttribute("path")) checkFlight(*entry);
            }
        }
        return facts;
    }

    // The jet's path was preloaded, and the jet leaves the screen rather than vanishing on it.
    void checkFlight(const ScriptEntry& entry) {
        const std::string& name = entry.getAttribute("path");
        const EnemyPath* path = model()->getEnemyPath(name.c_str());
        ASSERT_NE(path, nullptr) << name << " is not among the mission's splines";
        ASSERT_GE(path->count(), 1u) << name;
        const float x = 2 * entry.getFloat("pos_x");
        if (path->count() == 1) {
            EXPECT_TRUE(x > 0 && x < kWidth) << "a straight fall at x " << x << " is taken away at once";
            return;
        }
        if (!kLeaveAtPathEnd.count(entry.getAttribute("e_type"))) return;
        const bool shifted = path->count() == 2 || entry.getAttribute("e_type") == "ET_JET_07B";
        const float shift = shifted ? x : 0;
        eng::Vec2 end = path->at(1) + eng::Vec2(shift, 0);
        if (path->count() > 2) {
            std::vector<PathSegment> segments;
            buildCurveSegments(path->getPoints(), shift, segments);
            ASSERT_FALSE(segments.empty()) << name;
            end = segments.back().end;
        }
        EXPECT_TRUE(offScreen(end)) << name << " ends at " << end.x << "," << end.y;
    }

    eng::RefPtr<GameScene> scene_;
};

TEST_F(MissionDataAllTest, EveryMissionPlaysKnownEnemiesOnPathsThatExist) {
    std::vector<std::pair<std::string, int>> missions = {{"infinity", 0}};
    for (const char* difficulty : kCampaigns)
        for (int mission = 1; mission <= 6; ++mission) missions.emplace_back(difficulty, mission);
    for (const auto& [difficulty, mission] : missions) {
        const MissionFacts facts = check(difficulty, mission);
        // Every spline named must be a real file that gives points, with no curve piece lost.
        eng::FileUtils& files = eng::FileUtils::instance();
        const std::vector<char> settings = files.getFileData("Path/" + difficulty + "/GameSettings.xml");
        MissionSettings block;
        ASSERT_TRUE(parseMissionSettings(settings.data(), settings.size(), mission, block)) << difficulty;
        for (const std::string& file : block.pathFiles) {
            std::string name = difficulty;
            name.append("/").append(file);
            SCOPED_TRACE(name);
            const std::vector<char> data = files.getFileData("Path/" + name);
            ASSERT_FALSE(data.empty());
            eng::RefPtr<EnemyPath> path(EnemyPath::createFromData(data.data(), data.size(), kHeight));
            ASSERT_GE(path->count(), 1u);
            std::vector<PathSegment> segments;
            buildCurveSegments(path->getPoints(), 0, segments);
            if (path->count() >= 4) {
                EXPECT_EQ(segments.size(), path->count() / 2 - 1);
            }
        }
        if (difficulty == "infinity") {
            // The spawner brings one of them every second pass, a different one each time.
            EXPECT_GE(std::set<std::string>(facts.bosses.begin(), facts.bosses.end()).size(), 2u);
        } else {
            ASSERT_EQ(facts.bosses.size(), 1u) << "one boss closes each mission";
        }
    }
}

TEST_F(MissionDataAllTest, EachCampaignBringsItsJetsInAFewAtATimeWithEveryBossAndGetsHarder) {
    std::map<std::string, std::vector<MissionFacts>> campaigns;
    for (const char* difficulty : kCampaigns) {
        std::set<std::string> kinds, pickups, bosses;
        int lives = 0;
        for (int mission = 1; mission <= 6; ++mission) {
            SCOPED_TRACE(std::string(difficulty) + " mission " + std::to_string(mission));
            campaigns[difficulty].push_back(check(difficulty, mission));
            const MissionFacts& m = campaigns[difficulty].back();
            size_t fresh = 0;
            for (const std::string& kind : m.jetKinds) fresh += kinds.insert(kind).second ? 1 : 0;
            // A handful of new kinds at a time: the first mission's family, then two or so.
            EXPECT_LE(fresh, mission == 1 ? 5u : 3u);
            pickups.insert(m.pickups.begin(), m.pickups.end());
            bosses.insert(m.bosses.begin(), m.bosses.end());
            lives += m.lives;
        }
        // Lives are placed, not drawn: one a mission on easy, one every second mission above.
        EXPECT_EQ(lives, std::string(difficulty) == "easy" ? 6 : 3) << difficulty;
        EXPECT_EQ(kinds.size(), 13u) << difficulty;
        EXPECT_EQ(pickups, kPickups) << difficulty;
        EXPECT_EQ(bosses.size(), 6u) << difficulty;
    }
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(campaigns["easy"][i].bosses, campaigns["normal"][i].bosses) << "one layout per mission number";
        EXPECT_EQ(campaigns["easy"][i].bosses, campaigns["hard"][i].bosses);
    }
    auto speeds = [](const MissionFacts& m) {
        return std::vector<int>{m.tileMapSpeed, m.enemyJetSpeed, m.enemyBulletSpeed};
    };
    for (const char* difficulty : kCampaigns) {
        const std::vector<MissionFacts>& c = campaigns[difficulty];
        for (size_t i = 1; i < c.size(); ++i) {
            SCOPED_TRACE(std::string(difficulty) + " mission " + std::to_string(i + 1));
            // The floor and the jets speed up; the bullets slow down, so a later mission's screen fills.
            for (size_t k = 0; k < 2; ++k) EXPECT_GE(speeds(c[i])[k], speeds(c[i - 1])[k]);
            EXPECT_LT(speeds(c[i])[2], speeds(c[i - 1])[2]);
        }
        EXPECT_GT(c.back().jetHitPoints, c.front().jetHitPoints) << difficulty;
    }
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("mission " + std::to_string(i + 1));
        const MissionFacts &easy = campaigns["easy"][i], &normal = campaigns["normal"][i], &hard = campaigns["hard"][i];
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_GT(speeds(normal)[k], speeds(easy)[k]);
            EXPECT_GT(speeds(hard)[k], speeds(normal)[k]);
        }
        EXPECT_GT(normal.jetHitPoints, easy.jetHitPoints);
        EXPECT_GT(hard.jetHitPoints, normal.jetHitPoints);
    }
}

}  // namespace
