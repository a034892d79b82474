/*
 * Runs a small state machine around the main menu: update adds up idle time while the menu is
 * free, start saves the game state and loads a mission, and finish loads the way back and restores
 * what was saved. The state is saved once per demo, and running_ guards both ends, so saved_ is
 * read back only after a start has filled it.
 */
#include "autopilot/DemoMode.h"

#include "app/DataModel.h"
#include "app/LoadingScene.h"
#include "battle/BattleRoster.h"
#include "battle/ConfirmLayer.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Scene.h"
#include "menus/MainMenuScene.h"

DemoMode::~DemoMode() {
    // Whatever happens to the host, the player's progress is not left as the demo's.
    if (running_) restore();
}

bool DemoMode::mainMenuIsIdle() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Scene* scene = scenes.getRunningScene();
    if (!scene || scenes.isPaused() || !scenes.isAnimating()) return false;
    const MainMenuScene* menu = nullptr;
    // menu ends up null when the loop runs out, since each failed cast overwrites it.
    for (const eng::Node* child : scene->getChildren())
        if ((menu = dynamic_cast<const MainMenuScene*>(child))) break;
    if (!menu) return false;
    // A question on the menu waits for the player's answer.
    for (const eng::Node* child : menu->getChildren())
        if (dynamic_cast<const ConfirmLayer*>(child)) return false;
    return true;
}

void DemoMode::update(float dt) {
    if (running_) {
        const GameScene* layer = BattleRoster::current().layer();
        if (layer && layer->battleEnd() != GameScene::BattleEnd::None) {
            sinceEnd_ += dt;
            if (sinceEnd_ >= kEndSeconds) finish();
        }
        return;
    }
    // Leaving the menu discards the time counted, so 20 seconds, a visit elsewhere and 10 more do
    // not start a demo.
    if (!mainMenuIsIdle()) {
        idle_ = 0;
        return;
    }
    idle_ += dt;
    if (idle_ >= kIdleSeconds) start();
}

bool DemoMode::playerTouched() {
    idle_ = 0;
    if (!running_) return false;
    finish();
    return true;
}

void DemoMode::stop() {
    if (running_) finish();
}

void DemoMode::start() {
    DataModel* model = DataModel::sharedDataModel();
    Progress& p = saved_;
    // Each field copied here needs its partner in restore; one left out there would keep the
    // demo's value after the return to the menu.
    p.gameMission = model->gameMission;
    p.checkPointPosition = model->checkPointPosition;
    p.checkPointPathLevel = model->checkPointPathLevel;
    p.checkPointFighterWeaponType = model->checkPointFighterWeaponType;
    p.checkPointFighterWeaponUpgrade = model->checkPointFighterWeaponUpgrade;
    p.checkPointFighterLife = model->checkPointFighterLife;
    p.checkPointFighterBomb = model->checkPointFighterBomb;
    p.checkPointTotalScore = model->checkPointTotalScore;
    p.checkPointGameDifficulty = model->getCheckPointGameDifficulty();
    p.gameDifficulty = model->getGameDifficulty();
    p.fighterWeaponType = model->fighterWeaponType;
    p.fighterWeaponUpgrade = model->fighterWeaponUpgrade;
    p.fighterLife = model->getFighterLife();
    p.fighterBomb = model->getFighterBomb();
    p.totalScore = model->getTotalScore();

    // Walks the range and wraps: with missions 1 to 3, started_ at 0, 1, 2, 3 gives 1, 2, 3, 1.
    const int mission = kFirstMission + started_ % (kLastMission - kFirstMission + 1);
    ++started_;
    running_ = true;
    idle_ = sinceEnd_ = 0;
    model->demoBattle = true;
    model->newGameData();
    // Difficulty and mission are written after newGameData so that it cannot overwrite them.
    model->setGameDifficulty("easy");
    model->gameMission = mission;
    eng::SceneManager::instance().replaceScene(LoadingScene::sceneWithMission(mission));
}

void DemoMode::finish() {
    running_ = false;
    idle_ = sinceEnd_ = 0;
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.replaceScene(LoadingScene::scene());
    // A demo ended while paused would otherwise leave the new scene paused.
    if (scenes.isPaused()) scenes.resume();
    // Comes before restore so that the saved values are written last; demoBattle is still set
    // while it runs.
    DataModel::sharedDataModel()->clearData();
    restore();
}

void DemoMode::restore() {
    // Also cleared here for the destructor, which calls restore without finish.
    running_ = false;
    DataModel* model = DataModel::sharedDataModel();
    const Progress& p = saved_;
    model->gameMission = p.gameMission;
    model->checkPointPosition = p.checkPointPosition;
    model->checkPointPathLevel = p.checkPointPathLevel;
    model->checkPointFighterWeaponType = p.checkPointFighterWeaponType;
    model->checkPointFighterWeaponUpgrade = p.checkPointFighterWeaponUpgrade;
    model->checkPointFighterLife = p.checkPointFighterLife;
    model->checkPointFighterBomb = p.checkPointFighterBomb;
    model->checkPointTotalScore = p.checkPointTotalScore;
    model->setCheckPointGameDifficulty(p.checkPointGameDifficulty);
    model->setGameDifficulty(p.gameDifficulty);
    model->fighterWeaponType = p.fighterWeaponType;
    model->fighterWeaponUpgrade = p.fighterWeaponUpgrade;
    model->restoreCounters(p.fighterLife, p.fighterBomb, p.totalScore);
    model->demoBattle = false;
}
