// The first mission's data as shipped: what the loader and the spawner will make of it.
#include <gtest/gtest.h>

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

TEST(Mission1Data, EveryJetKindAndPickupIsThereOnPathsTheMissionLoads) {
    const std::vector<char> settingsFile = readShipped("GameSettings.xml");
    MissionSettings settings;
    ASSERT_TRUE(parseMissionSettings(settingsFile.data(), settingsFile.size(), 1, settings));
    EXPECT_GT(settings.tileMapSpeed, 0);
    EXPECT_GT(settings.enemyJetSpeed, 0);
    EXPECT_GT(settings.enemyBulletSpeed, 0);
    ASSERT_GE(settings.levelScripts.size(), 2u);
    const std::set<std::string> preloaded(settings.pathFiles.begin(), settings.pathFiles.end());

    std::set<std::string> kinds;
    std::map<std::string, int> pickups;
    for (const std::string& script : settings.levelScripts) {
        SCOPED_TRACE(script);
        const std::vector<char> data = readShipped(script + ".xml");
        LevelPath path;
        parseLevelScript(data.data(), data.size(), path);
        ASSERT_FALSE(path.empty());
        float lastHeight = 0;
        for (const auto& entry : path) {
            SCOPED_TRACE(entry->getAttribute("e_type") + " at " + entry->getAttribute("pos_y"));
            EXPECT_EQ(entry->name, "jet_att");
            // The spawner starts entries in order: one written too early would wait behind.
            EXPECT_GE(entry->getFloat("pos_y"), lastHeight);
            lastHeight = entry->getFloat("pos_y");
            const std::string& kind = entry->getAttribute("e_type");
            EXPECT_TRUE(ET_JET::isJetKind(kind));
            kinds.insert(kind);
            if (entry->hasAttribute("item")) ++pickups[entry->getAttribute("item")];
            if (entry->hasAttribute("path")) {
                EXPECT_TRUE(preloaded.count(entry->getAttribute("path"))) << "never preloaded";
            }
        }
    }
    EXPECT_EQ(kinds.size(), 13u);
    for (const char* item : {"PI_GUN_FLUSH", "PI_GUN_STRAIGHT", "PI_ASSIST", "PI_SCORE_01", "PI_SCORE_02",
                             "PI_SCORE_03", "PI_BOMB", "PI_LIFE"})
        EXPECT_GE(pickups[item], 2) << item;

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
