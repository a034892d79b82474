// The mission's data files: speeds, level scripts and enemy paths, and the jump to the check point.
#include <vector>

#include "app/DataModel.h"
#include "battle/EndlessPass.h"
#include "battle/GameScene.h"
#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"

namespace {

// Script position of a mission started from its beginning: what lies within the first
// screen appears at once.
constexpr float kFreshStartPosition = 480;
// Seconds of scrolling replayed before a check point.
constexpr double kCheckPointLeadSeconds = 5;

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
    if (!parseMissionSettings(data.data(), data.size(), model->gameMission, settings)) {
        const std::string name = DataModel::missionResourcePath(model->getGameDifficulty(), "GameSettings.xml");
        eng::AssetReport::problem(name, data.empty() ? "missing mission settings"
                                                     : "no block for mission " + std::to_string(model->gameMission) +
                                                           " (damaged mission settings?)");
        return;
    }
    if (settings.levelScripts.empty()) {
        eng::AssetReport::problem(DataModel::missionResourcePath(model->getGameDifficulty(), "GameSettings.xml"),
                                  "mission " + std::to_string(model->gameMission) +
                                      " names no level script (damaged mission settings?)");
    }
    enemyBulletSpeed = settings.enemyBulletSpeed;
    enemyJetSpeed = settings.enemyJetSpeed;
    tileMapSpeed = settings.tileMapSpeed;
    for (const std::string& script : settings.levelScripts) loadLevelPath(script.c_str());
    for (const std::string& file : settings.pathFiles) model->preloadEnemyPath(file.c_str());
}

void GameScene::loadLevelPath(const char* name) {
    levelPaths.emplace_back();
    if (!name) return;
    const std::vector<char> data = readMissionFile(std::string(name) + ".xml");
    parseLevelScript(data.data(), data.size(), levelPaths.back());
    if (levelPaths.back().empty()) {
        const std::string file = DataModel::missionResourcePath(DataModel::sharedDataModel()->getGameDifficulty(),
                                                                std::string(name) + ".xml");
        eng::AssetReport::problem(file.empty() ? name : file,
                                  data.empty() ? "missing level script" : "level script without entries (damaged?)");
    }
}

void GameScene::backupLevelPaths() {
    levelPathsBackup = copyLevelPaths(levelPaths);
    // The first pass is played as written, but its bosses wait for the boss passes.
    levelPaths = EndlessPass::scriptForPass(levelPathsBackup, 0);
}

namespace {

// True when the script still holds an entry at or after the check point; a check point
// beyond that would leave a battle that never sends anything and never ends.
bool checkPointInsideScript(const LevelPaths& paths, int pathLevel, float position) {
    if (pathLevel < 0 || static_cast<size_t>(pathLevel) >= paths.size()) return false;
    for (const auto& entry : paths[static_cast<size_t>(pathLevel)])
        if (!(entry->getFloat("pos_y") < position)) return true;
    return false;
}

}  // namespace

void GameScene::scrollToCheckPointPosition() {
    DataModel* model = DataModel::sharedDataModel();
    const int pathLevel = model->checkPointPathLevel;
    scrollPosition = static_cast<float>(model->checkPointPosition);
    // A mission without any script is refused by the battle scene's maker; nothing to check here.
    if (!levelPaths.empty() && !(pathLevel == 0 && model->checkPointPosition == 0) &&
        !checkPointInsideScript(levelPaths, pathLevel, scrollPosition)) {
        model->dropCheckPointPosition();
    }
    if (model->checkPointPathLevel == 0 && model->checkPointPosition == 0) {
        scrollPosition = kFreshStartPosition;
        return;
    }
    if (!levelPaths.empty()) {
        levelPaths.erase(levelPaths.begin(), levelPaths.begin() + pathLevel);
        LevelPath& first = levelPaths.front();
        while (!first.empty() && first.front()->getFloat("pos_y") < scrollPosition) first.pop_front();
    }
    scrollPosition =
        static_cast<float>(scrollPosition - static_cast<double>(tileMapSpeed) * kCheckPointLeadSeconds * 0.5);
}
