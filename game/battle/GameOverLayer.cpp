/*
 * Lays the GAME OVER overlay with its quit and retry buttons over the ended battle. Retry puts the
 * player's state back to the last checkpoint and fades into a new load of the same mission.
 */
#include "battle/GameOverLayer.h"

#include "app/DataModel.h"
#include "app/LoadingScene.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "menus/MenuParts.h"

GameOverLayer* GameOverLayer::gameOver() {
    auto* layer = new GameOverLayer();
    return eng::autoreleaseIfInit(layer, layer->initGameOver());
}

bool GameOverLayer::initGameOver() {
    if (!initOverlay("GAME OVER")) return false;
    using menu_parts::makeClickButton;
    menu_ = eng::Menu::create({
        makeClickButton("Images/buttons/quitButton2.png", [this](eng::Ref* s) { onQuit(s); }),
        makeClickButton("Images/buttons/retryButton.png", [this](eng::Ref* s) { onRetry(s); }),
    });
    menu_->alignItemsHorizontally();
    const eng::Size win = menu_parts::winSize();
    menu_->setPosition(win.width * 0.5f, win.height * 0.5f - 60);
    addChild(menu_, 1);
    return true;
}

void GameOverLayer::onRetry(eng::Ref*) {
    // removeFromParent() below may drop the last other reference while this method is still
    // running.
    eng::RefPtr<GameOverLayer> keep(this);
    // Resumed before the scene is replaced, so the fade does not begin with the scene manager
    // paused.
    eng::SceneManager::instance().resume();
    DataModel* model = DataModel::sharedDataModel();
    // The score starts again from zero, while bombs, lives and weapon return to their checkpoint
    // values. All of it is set before the loading scene is created.
    model->setTotalScore(0);
    model->setFighterBomb(model->checkPointFighterBomb);
    model->setFighterLife(model->checkPointFighterLife);
    model->fighterWeaponType = model->checkPointFighterWeaponType;
    model->fighterWeaponUpgrade = model->checkPointFighterWeaponUpgrade;
    eng::SceneManager::instance().replaceScene(
        eng::FadeTransition::create(0.5f, LoadingScene::sceneWithMission(model->gameMission)));
    removeFromParent(true);
}
