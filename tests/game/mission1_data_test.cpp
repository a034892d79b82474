// The first mission's data as shipped: what the loader and the spawner will make of it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/LevelScript.h"
#include "enemies/jets/ET_JET.h"
#include "enemies/EnemyPath.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

namespace {

std::vector<char> readShipped(const std::string& name) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string saved = files.getAssetRoot();
    files.setAssetRoot(ZV_DEFAULT_ASSET_ROOT);
    std::vector<char> data = files.getFileData("Path/easy/" + name);
    files.setAssetRoot(saved);
    return data;
}

}  // namespace

TEST(Mission1Data, ARollCallOfItsJetsThenFloorUnitsAndABossOnPathsTheMissionLoads) {
    const std::vector<char> settingsFile = readShipped("GameSettings.xml");
    MissionSettings settings;
    ASSERT_TRUE(parseMissionSettings(settingsFile.data(), settingsFile.size(), 1, settings));
    EXPECT_GT(settings.tileMapSpeed, 0);
    EXPECT_GT(settings.enemyJetSpeed, 0);
    EXPECT_GT(settings.enemyBulletSpeed, 0);
    ASSERT_GE(settings.levelScripts.size(), 2u);
    const std::set<std::string> preloaded(settings.pathFiles.begin(), settings.pathFiles.end());

    std::vector<std::string> jetOrder;  // kind of each squadron, in script order
    std::map<std::string, int> pickups;
    int floorUnits = 0;
    std::string lastComposite;
    for (const std::string& script : settings.levelScripts) {
        SCOPED_TRACE(script);
        const std::vector<char> data = readShipped(script + ".xml");
        LevelPath path;
        parseLevelScript(data.data(), data.size(), path);
        ASSERT_FALSE(path.empty());
        float lastHeight = 0;
        for (const auto& entry : path) {
            SCOPED_TRACE(entry->name + " " + entry->getAttribute("e_type") + " at " + entry->getAttribute("pos_y"));
            // The spawner starts entries in order: one written too early would wait behind.
            EXPECT_GE(entry->getFloat("pos_y"), lastHeight);
            lastHeight = entry->getFloat("pos_y");
            if (entry->hasAttribute("item")) ++pickups[entry->getAttribute("item")];
            if (entry->name == "obj_att" || entry->name == "trt_att") ++floorUnits;
            if (entry->name == "combo_att") lastComposite = entry->getAttribute("e_type");
            if (entry->name != "jet_att") continue;
            const std::string& kind = entry->getAttribute("e_type");
            EXPECT_TRUE(ET_JET::isJetKind(kind));
            jetOrder.push_back(kind);
            if (entry->hasAttribute("path")) {
                EXPECT_TRUE(preloaded.count(entry->getAttribute("path"))) << "never preloaded";
            }
        }
    }
    // The opening calls the mission's kinds one at a time: once a kind has given way to the
    // next, it does not come back until every kind has shown itself alone.
    const std::set<std::string> kinds(jetOrder.begin(), jetOrder.end());
    EXPECT_GE(kinds.size(), 4u);
    std::set<std::string> called;
    std::string current;
    for (const std::string& kind : jetOrder) {
        if (called.size() == kinds.size() && kind != current) break;
        if (kind == current) continue;
        EXPECT_FALSE(called.count(kind)) << kind << " is mixed in before the roll call is over";
        called.insert(kind);
        current = kind;
    }
    EXPECT_GT(floorUnits, 0);
    EXPECT_EQ(lastComposite, "ET_AIRCRAFT_BOSS") << "the mission closes on its boss";
    EXPECT_GE(pickups["PI_GUN_FLUSH"] + pickups["PI_GUN_STRAIGHT"], 2) << "a weapon early and after the mid-boss";
    EXPECT_GE(pickups["PI_LIFE"], 1);
    EXPECT_GE(pickups["PI_BOMB"], 1);

    for (const std::string& file : settings.pathFiles) {
        SCOPED_TRACE(file);
        const std::vector<char> data = readShipped(file);
        ASSERT_FALSE(data.empty());
        eng::RefPtr<EnemyPath> path(EnemyPath::createFromData(data.data(), data.size(), 960));
        EXPECT_GE(path->count(), 1u);
        // A curved path's segments each need two halves of some length.
        std::vector<PathSegment> segments;
        buildCurveSegments(path->getPoints(), 0, segments);
        if (path->count() >= 4) {
            EXPECT_EQ(segments.size(), path->count() / 2 - 1);
        }
    }
}
