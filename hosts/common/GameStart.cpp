/*
 * Starts a battle directly, without going through the menus, and reports how it stands. Everything
 * passes through the shared DataModel: startBattle resets it and fills in difficulty and mission
 * before building the scene, and the facts provider reads the same model back when the facts line
 * is made. prepareReplayBattle sets its marks on that model too, so it has to run before
 * startBattle.
 */
#include "hosts/common/GameStart.h"

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Scene.h"
#include "events/BattleLog.h"
#include "hosts/common/BattleRecording.h"
#include "hosts/common/HostFacts.h"
#include "hosts/common/HostOptions.h"

// An exact, case-sensitive match: "Easy" and the empty string are both refused.
bool isDifficultyName(const std::string& name) {
    return name == "easy" || name == "normal" || name == "hard" || name == "infinity";
}

bool startBattle(const HostOptions& options) {
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty(options.difficulty);
    model->gameMission = options.mission;
    eng::Scene* battle = GameScene::sceneWithMission(options.mission);
    // A null scene leaves the running one in place, though the model already holds the new game's
    // data.
    if (!battle) return false;
    eng::SceneManager::instance().replaceScene(battle);
    return true;
}

void prepareReplayBattle(bool relativeControl) {
    DataModel* model = DataModel::sharedDataModel();
    model->relativeControl = relativeControl;
    model->demoBattle = true;
}

const char* battleState() {
    GameScene* layer = DataModel::sharedDataModel()->getGameLayer();
    if (!layer) return "none";
    switch (layer->battleEnd()) {
    case GameScene::BattleEnd::GameOver: return "gameover";
    case GameScene::BattleEnd::MissionComplete: return "complete";
    // Any other battleEnd value counts as still running.
    default: return "running";
    }
}

void addGameFacts() {
    // The guard keeps a second call from registering a second provider, which would print each
    // fact twice.
    static bool added = false;
    if (added) return;
    added = true;
    addHostFactsProvider([](std::string& line) {
        DataModel* model = DataModel::sharedDataModel();
        appendFact(line, "battle", battleState());
        appendFact(line, "score", std::to_string(battleScore()));
        appendFact(line, "lives", std::to_string(model->getFighterLife()));
        appendFact(line, "bombs", std::to_string(model->getFighterBomb()));
        appendFact(line, "difficulty", model->getGameDifficulty());
        appendFact(line, "mission", std::to_string(model->gameMission));
        const BattleLog& log = BattleLog::instance();
        // The key is left out altogether until the log has an end, so its absence means the battle
        // has not ended.
        if (log.hasEnded()) appendFact(line, "ended", std::to_string(log.endFrame()));
    });
}
