/*
 * Carries out host commands such as pause, bomb and back by calling the handlers of the game's own
 * screens. Each command first works out what is on the screen from the running scene's node tree
 * and the shared data model, and returns false without acting when it doesn't apply there. The
 * battle commands build on shownBattle, and goBack tries an open question first, then the battle,
 * then the menu screens.
 */
#include "hosts/common/GameCommands.h"

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "battle/ConfirmLayer.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "battle/PauseLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Scene.h"
#include "menus/HelpScene.h"
#include "menus/HighScoreScene.h"
#include "menus/MainMenuScene.h"
#include "menus/MissionScene.h"
#include "menus/NewGameScene.h"
#include "menus/SettingScene.h"
#include "player/Fighter.h"

namespace {

eng::Scene* runningScene() { return eng::SceneManager::instance().getRunningScene(); }

// Climbs the parents from the node itself, so a node counts as inside itself; with a null root the
// answer is false.
bool isInside(const eng::Node* node, const eng::Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}

// The battle's layers, only while their scene is the one on the screen.
GameScene* shownBattle() {
    GameScene* layer = DataModel::sharedDataModel()->getGameLayer();
    return layer && isInside(layer, runningScene()) ? layer : nullptr;
}

PauseLayer* shownPauseOverlay() {
    if (!shownBattle()) return nullptr;
    GameHUD* hud = DataModel::sharedDataModel()->getGameHUDLayer();
    return hud ? dynamic_cast<PauseLayer*>(hud->getChildByTag(GameHUD::kPauseOverlayTag)) : nullptr;
}

// Searches depth first and skips an invisible node with its whole subtree, so a question under a
// hidden parent doesn't count as open.
ConfirmLayer* openQuestion(eng::Node* node) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* question = dynamic_cast<ConfirmLayer*>(node)) return question;
    for (eng::Node* child : node->getChildren())
        if (ConfirmLayer* found = openQuestion(child)) return found;
    return nullptr;
}

eng::Node* firstLayer() {
    eng::Scene* scene = runningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (dynamic_cast<eng::Layer*>(child)) return child;
    return nullptr;
}

template <typename T>
bool backFrom(eng::Node* layer) {
    // The cast of a null layer is null too, so a scene without layers simply gives false.
    T* screen = dynamic_cast<T*>(layer);
    if (!screen) return false;
    screen->onBack(nullptr);
    return true;
}

}  // namespace

bool battleInPlay() {
    GameScene* layer = shownBattle();
    return layer && layer->battleEnd() == GameScene::BattleEnd::None && !eng::SceneManager::instance().isPaused() &&
           !shownPauseOverlay() && DataModel::sharedDataModel()->getFighter();
}

// A question open over the pause menu makes this false, which keeps toggleBattlePause from
// resuming the battle beneath it.
bool battlePauseMenuUp() {
    PauseLayer* overlay = shownPauseOverlay();
    return overlay && !openQuestion(overlay);
}

bool pauseBattle() {
    if (!battleInPlay()) return false;
    DataModel::sharedDataModel()->getGameHUDLayer()->pauseButtonTapped(nullptr);
    return true;
}

bool toggleBattlePause() {
    // A battle in play is paused and the call ends there, so one press can't pause and resume at
    // once.
    if (pauseBattle()) return true;
    if (!battlePauseMenuUp()) return false;
    shownPauseOverlay()->onResume(nullptr);
    return true;
}

bool dropBomb() {
    // With no bombs left the button's handler isn't called, and the caller learns that nothing was
    // dropped.
    if (!battleInPlay() || DataModel::sharedDataModel()->getFighterBomb() <= 0) return false;
    DataModel::sharedDataModel()->getGameHUDLayer()->bombButtonTapped(nullptr);
    return true;
}

bool goBack() {
    // Comes before the battle check because a question can lie over the pause menu; back then
    // answers no and leaves the menu up.
    if (ConfirmLayer* question = openQuestion(runningScene())) {
        question->onNo(nullptr);
        return true;
    }
    // While a battle is shown its answer is final: once the battle has ended with no pause menu
    // up, this returns false.
    if (shownBattle()) return toggleBattlePause();
    eng::Node* layer = firstLayer();
    if (auto* menu = dynamic_cast<MainMenuScene*>(layer)) {
        // False tells the caller that back did nothing here; only a desktop game asks whether to
        // quit.
        if (!GameApp::isDesktop()) return false;
        menu->askToQuit();
        return true;
    }
    // Stops at the first screen that matches, so at most one onBack runs, which matters as it may
    // change the scene.
    return backFrom<NewGameScene>(layer) || backFrom<MissionScene>(layer) || backFrom<SettingScene>(layer) ||
           backFrom<HelpScene>(layer) || backFrom<HighScoreScene>(layer);
}

bool scrollPage(float points) {
    auto* help = dynamic_cast<HelpScene*>(firstLayer());
    if (!help) return false;
    help->scrollBy(points);
    return true;
}

// Leaves `points` untouched when it returns false, as craftPosition does with `at`.
bool pageOffset(float& points) {
    auto* help = dynamic_cast<HelpScene*>(firstLayer());
    if (!help) return false;
    points = help->contentLayer->getPositionY();
    return true;
}

bool craftPosition(eng::Vec2& at) {
    if (!shownBattle()) return false;
    const Fighter* craft = DataModel::sharedDataModel()->getFighter();
    if (!craft) return false;
    at = craft->getPosition();
    return true;
}

bool quitRequested() { return GameApp::isQuitRequested(); }
