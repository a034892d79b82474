// The mission's data files: speeds, level scripts and enemy paths, and the jump to the check point.
#include <vector>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"

namespace {

// Gives an empty vector when the difficulty and file name yield no resource path, so callers need
// only test for empty data.
std::vector<char> readMissionFile(const std::string& file) {
    const std::string resource =
        DataModel::missionResourcePath(DataModel::sharedDataModel()->getGameDifficulty(), file);
    if (resource.empty()) return {};
    return eng::FileUtils::instance().getFileData(resource);
}

}  // namespace

void GameScene::loadGameSettings() {
    DataModel* model = DataModel::sharedDataModel();
    const std::vector<char> data = readMissionFile("GameSettings.xml");
    MissionSettings settings;
    // On failure the method returns before any member is assigned, so the three speeds keep their
    // earlier values and no level path is added.
    if (!parseMissionSettings(data.data(), data.size(), model->gameMission, settings)) {
        const std::string name = DataModel::missionResourcePath(model->getGameDifficulty(), "GameSettings.xml");
        eng::AssetReport::problem(name, data.empty() ? "missing mission settings"
                                                     : "no block for mission " + std::to_string(model->gameMission) +
                                                           " (damaged mission settings?)");
        return;
    }
    // A block without scripts is reported but not refused: the speeds and path files below are
    // still taken, and the script loop runs zero times.
    if (settings.levelScripts.empty()) {
        eng::AssetReport::problem(DataModel::missionResourcePath(model->getGameDifficulty(), "GameSettings.xml"),
                                  "mission " + std::to_string(model->gameMission) +
                                      " names no level script (damaged mission settings?)");
    }
    enemyBulletSpeed_ = settings.enemyBulletSpeed;
    enemyJetSpeed_ = settings.enemyJetSpeed;
    tileMapSpeed_ = settings.tileMapSpeed;
    for (const std::string& scriptName : settings.levelScripts) loadLevelPath(scriptName.c_str());
    for (const std::string& file : settings.pathFiles) model->preloadEnemyPath(file.c_str());
}

void GameScene::loadLevelPath(const char* name) {
    // The path is added before the name check and the read, so a null name or an unreadable file
    // still leaves an empty path in its place in the order.
    LevelPath& path = script_.addLevelPath();
    if (!name) return;
    const std::vector<char> data = readMissionFile(std::string(name) + ".xml");
    parseLevelScript(data.data(), data.size(), path);
    if (path.empty()) {
        const std::string file = DataModel::missionResourcePath(DataModel::sharedDataModel()->getGameDifficulty(),
                                                                std::string(name) + ".xml");
        eng::AssetReport::problem(file.empty() ? name : file,
                                  data.empty() ? "missing level script" : "level script without entries (damaged?)");
    }
}

void GameScene::scrollToCheckPointPosition() {
    // Uses the current floor speed, so loadGameSettings has to run first. The endless restart
    // calls this before it raises tileMapSpeed_, so that jump still goes by the old speed.
    script_.scrollToCheckPoint(*DataModel::sharedDataModel(), tileMapSpeed_);
}
