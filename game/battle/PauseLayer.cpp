/*
 * Freezes the battle under a dimmed menu and brings it back, or leaves it, according to the button
 * pressed. Building the layer pauses the SceneManager, and the two ways out, onResume and a
 * confirmed quit, each resume it. Help and settings are pushed on top of the battle's scene, so
 * the overlay is still there when they close. The menu's touch state is passed along: a handler
 * that opens something switches it off, and it comes back on when that closes.
 */
#include "battle/PauseLayer.h"

#include "app/DataModel.h"
#include "app/LoadingScene.h"
#include "battle/ConfirmLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "menus/HelpScene.h"
#include "menus/MenuParts.h"
#include "menus/SettingScene.h"

PauseLayer* PauseLayer::createWithDelegate(eng::Ref* target, Handler handler) {
    auto* layer = new PauseLayer();
    return eng::autoreleaseIfInit(layer, layer->initWithDelegate(target, std::move(handler)));
}

// `target` is kept as a bare pointer, so it has to outlive the overlay. The pause comes after the
// colour layer's init, so a failed init leaves the engine running.
bool PauseLayer::initWithDelegate(eng::Ref* target, Handler handler) {
    if (!initWithColor(eng::Color4B(0, 0, 0, 128))) return false;
    setPosition(0, 0);
    resumeTarget_ = target;
    resumeHandler_ = std::move(handler);
    eng::SceneManager::instance().pause();

    using menu_parts::makeClickButton;
    pauseMenu_ = eng::Menu::create({
        makeClickButton("Images/buttons/resumeButton.png", [this](eng::Ref* s) { onResume(s); }),
        makeClickButton("Images/buttons/helpButton.png", [this](eng::Ref* s) { onHelp(s); }),
        makeClickButton("Images/buttons/settingsButton.png", [this](eng::Ref* s) { onSettings(s); }),
        makeClickButton("Images/buttons/quitButton.png", [this](eng::Ref* s) { onMain(s); }),
    });
    pauseMenu_->alignItemsVertically(0);
    const eng::Size win = menu_parts::winSize();
    pauseMenu_->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(pauseMenu_, 1);
    return true;
}

void PauseLayer::onEnterTransitionDidFinish() {
    eng::ColorLayer::onEnterTransitionDidFinish();
    // Back from help or settings; while "ARE YOU SURE?" is open the question keeps the touches.
    if (pauseMenu_ && !getChildByTag(ConfirmLayer::kZOrder)) pauseMenu_->setTouchEnabled(true);
}

// The engine runs again before the handler is called, and the overlay is still attached while the
// handler sees it as sender. `keep` holds the layer through both the handler and its own removal.
void PauseLayer::onResume(eng::Ref*) {
    eng::RefPtr<PauseLayer> keep(this);
    eng::SceneManager::instance().resume();
    if (resumeTarget_ && resumeHandler_) resumeHandler_(this);
    removeFromParent(true);
}

void PauseLayer::onHelp(eng::Ref*) {
    eng::SceneManager::instance().pushScene(HelpScene::scene());
    pauseMenu_->setTouchEnabled(false);
}

void PauseLayer::onSettings(eng::Ref*) {
    eng::SceneManager::instance().pushScene(SettingScene::scene());
    pauseMenu_->setTouchEnabled(false);
}

void PauseLayer::onMain(eng::Ref*) {
    if (getChildByTag(ConfirmLayer::kZOrder)) return;  // already asking
    if (ConfirmLayer* question =
            ConfirmLayer::createWithText("ARE YOU SURE?", this, &PauseLayer::confirmLayerButtonPress))
        addChild(question, ConfirmLayer::kZOrder, ConfirmLayer::kZOrder);
    pauseMenu_->setTouchEnabled(false);
}

// On yes the manager must be resumed as well, since the pause belongs to it and not to the
// battle's scene; the menu stays off because the scene is going away. On no the menu takes touches
// again, as onMain had switched it off.
void PauseLayer::confirmLayerButtonPress(eng::Ref* sender) {
    auto* question = dynamic_cast<ConfirmLayer*>(sender);
    if (!question) return;
    if (question->getConfirm()) {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.replaceScene(LoadingScene::scene());
        scenes.resume();
        DataModel* model = DataModel::sharedDataModel();
        // The score counts; the check point stays so the mission can be continued.
        model->saveHighScores();
        model->clearData();
        return;
    }
    pauseMenu_->setTouchEnabled(true);
    question->removeFromParent(true);
}
