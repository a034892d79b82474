/*
 * Builds the main menu and leads from its buttons to the other screens. Continue, new game, help,
 * high scores and settings go through menuItemTransition, which slides the buttons out and opens
 * the next screen when the last slide ends. Continuing replaces this scene, while the other
 * screens are pushed over it and can pop back. A nonzero gameMission in the DataModel means a
 * saved game, and decides both the continue button and the resume question. The resume and quit
 * questions each turn off touch on both menus and report to a callback that reads the answer from
 * the sender.
 */
#include "menus/MainMenuScene.h"

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "battle/ConfirmLayer.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "menus/HelpScene.h"
#include "menus/HighScoreScene.h"
#include "menus/MenuParts.h"
#include "menus/NewGameScene.h"
#include "menus/PlayerNote.h"
#include "menus/SettingScene.h"

namespace {

// The two questions have separate tags because askToQuit treats them differently: an open quit
// question is answered, an open resume question is left alone.
constexpr int kConfirmTag = 10;
constexpr int kQuitQuestionTag = 11;

// Pushes, so the menu stays on the scene stack underneath and the opened screen returns to it with
// popScene.
void pushFaded(eng::Scene* scene) { eng::SceneManager::instance().pushScene(eng::FadeTransition::create(0.3f, scene)); }

}  // namespace

eng::Scene* MainMenuScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (MainMenuScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainMenuScene* MainMenuScene::create() {
    auto* layer = new MainMenuScene();
    return eng::autoreleaseIfInit(layer, layer->init());
}

bool MainMenuScene::init() {
    // The layer's own rectangle stays invisible; its colour tints the floor.
    if (!initWithColor(eng::Color4B(20, 20, 40, 0))) return false;
    DataModel* model = DataModel::sharedDataModel();
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    // Volumes are set before the music starts, so that it begins at the stored level.
    audio.setBackgroundMusicVolume(model->musicVolume);
    audio.setEffectsVolume(model->soundVolume);
    audio.preloadEffect(menu_parts::kClickSound);
    audio.playBackgroundMusic("Sounds/mainMenu.mp3", true);

    initBackgroundScroll();

    using menu_parts::makeClickButton;
    menuItems[kContinue] = makeClickButton("Images/buttons/continueButton.png", [this](eng::Ref* s) { onContinue(s); });
    menuItems[kNewGame] = makeClickButton("Images/buttons/newGameButton.png", [this](eng::Ref* s) { onNewGame(s); });
    menuItems[kHelp] = makeClickButton("Images/buttons/helpButton.png", [this](eng::Ref* s) { onHelp(s); });
    menuItems[kHighScores] =
        makeClickButton("Images/buttons/highScoresButton.png", [this](eng::Ref* s) { onHighScores(s); });
    if (GameApp::isDesktop())
        menuItems[kMoreApps] = makeClickButton("Images/buttons/quitButton.png", [this](eng::Ref*) { askToQuit(); });
    else
        menuItems[kMoreApps] =
            makeClickButton("Images/buttons/moreAppsButton.png", [this](eng::Ref* s) { onMoreApps(s); });

    // The two menus differ only in the continue button. Without a saved game its slot becomes
    // null, and code that walks or uses the slots has to allow for that.
    if (model->gameMission != 0) {
        mainMenu = eng::Menu::create({menuItems[kContinue], menuItems[kNewGame], menuItems[kHelp],
                                      menuItems[kHighScores], menuItems[kMoreApps]});
    } else {
        menuItems[kContinue] = nullptr;  // no saved game: no continue button
        mainMenu =
            eng::Menu::create({menuItems[kNewGame], menuItems[kHelp], menuItems[kHighScores], menuItems[kMoreApps]});
    }
    mainMenu->alignItemsVertically(0);
    addChild(mainMenu, 1);

    // Alignment has already given each button its row; only x changes here. The buttons start just
    // outside the window, on the sides to which menuItemTransition later sends them.
    const float d = static_cast<float>(offscreenX());
    const float sides[] = {-d, d, -d, d, -d};
    for (int i = kContinue; i <= kMoreApps; ++i)
        if (menuItems[i]) menuItems[i]->setPositionX(sides[i]);

    const eng::Size win = menu_parts::winSize();
    if (eng::Label* title = menu_parts::makeLabel("ZORVANTH", 0, 48)) {
        // Measured from the lower edge of the menu, so this has to follow the creation and
        // alignment of mainMenu.
        title->setPosition(win.width * 0.5f, mainMenu->boundingBox().getMinY() + 360);
        addChild(title);
    }

    eng::MenuItem* settings =
        makeClickButton("Images/buttons/settingsButton2.png", [this](eng::Ref* s) { onSettings(s); });
    // Placed through anchors_ so that layoutForVisibleArea can put the gear back in its corner by
    // calling apply.
    anchors_.place(settings, RelativeBottomRight, eng::Vec2(win.width - 60, 0));
    settingsMenu = eng::Menu::create({settings});
    settingsMenu->setPosition(0, 60);
    addChild(settingsMenu);

    // Has to come after both menus exist, because it turns off their touch when it asks.
    checkIfNeedResumeGame();
    PlayerNote::showPending(this);
    PlayerNote::showIfSaveFailed(this);
    return true;
}

void MainMenuScene::layoutForVisibleArea() {
    anchors_.apply();
    ScrollBackground::layoutForVisibleArea();
}

// The width comes from the new game button because that slot is filled with or without a saved
// game, unlike continue. For a window 640 wide and a button 200 wide the result is 320 + 100 =
// 420, measured from the centre of the menu.
double MainMenuScene::offscreenX() const {
    const double width = menuItems[kNewGame] ? menuItems[kNewGame]->boundingBox().size.width : 0;
    return menu_parts::winSize().width * 0.5 + width * 0.5;
}

void MainMenuScene::checkIfNeedResumeGame() {
    GameApp* app = GameApp::sharedGameApp();
    if (DataModel::sharedDataModel()->gameMission != 0 && app && app->resumePromptPending) {
        mainMenu->setTouchEnabled(false);
        settingsMenu->setTouchEnabled(false);
        if (ConfirmLayer* question = ConfirmLayer::createWithText("CONTINUE FROM LAST SAVED?", this,
                                                                  &MainMenuScene::confirmLayerButtonPress))
            addChild(question, ConfirmLayer::kZOrder, kConfirmTag);
    }
    // Cleared even when there was nothing to resume, so a game saved later in this run does not
    // bring up the question on the next visit to the menu.
    if (app) app->resumePromptPending = false;  // asked at most once per launch
}

// The answer is read from the question layer itself, which arrives as the sender; another kind of
// sender is ignored. After yes the question stays up and the menus stay off while the scene is
// replaced. After no the menus get their touch back before the question is removed.
void MainMenuScene::confirmLayerButtonPress(eng::Ref* sender) {
    auto* question = dynamic_cast<ConfirmLayer*>(sender);
    if (!question) return;
    if (question->getConfirm()) {
        continueScene();
        return;
    }
    mainMenu->setTouchEnabled(true);
    settingsMenu->setTouchEnabled(true);
    question->removeFromParent(true);
}

// Copies the check point values over the current ones first, so that they are in place when the
// loading scene for gameMission is built. A new check point field has to be copied here too, or
// continuing would keep its current value.
void MainMenuScene::continueScene() {
    DataModel* model = DataModel::sharedDataModel();
    model->setTotalScore(model->checkPointTotalScore);
    model->setFighterBomb(model->checkPointFighterBomb);
    model->setFighterLife(model->checkPointFighterLife);
    model->fighterWeaponType = model->checkPointFighterWeaponType;
    model->fighterWeaponUpgrade = model->checkPointFighterWeaponUpgrade;
    model->setGameDifficulty(model->getCheckPointGameDifficulty());
    eng::SceneManager::instance().replaceScene(
        eng::FadeTransition::create(0.5f, LoadingScene::sceneWithMission(model->gameMission)));
}

void MainMenuScene::newGameScene() { eng::SceneManager::instance().pushScene(NewGameScene::scene()); }
void MainMenuScene::settingsScene() { pushFaded(SettingScene::scene()); }
void MainMenuScene::helpScene() { pushFaded(HelpScene::scene()); }
void MainMenuScene::highScoresScene() { pushFaded(HighScoreScene::scene()); }

// Chooses the follow-up first, then slides every button out to its own side. An unknown `type`
// leaves `next` empty: beginLeaving is not called, and the buttons slide without a screen opening.
void MainMenuScene::menuItemTransition(int type) {
    std::function<void()> next;
    switch (type) {
    case kToContinue: next = [this]() { continueScene(); }; break;
    case kToNewGame: next = [this]() { newGameScene(); }; break;
    case kToHelp: next = [this]() { helpScene(); }; break;
    case kToHighScores: next = [this]() { highScoresScene(); }; break;
    case kToSettings: next = [this]() { settingsScene(); }; break;
    default: break;
    }
    if (next && !beginLeaving()) return;  // already on the way to another screen
    const float d = static_cast<float>(offscreenX());
    menu_parts::runSlide(menuItems[kContinue], -d);
    menu_parts::runSlide(menuItems[kNewGame], d);
    menu_parts::runSlide(menuItems[kHelp], -d);
    menu_parts::runSlide(menuItems[kHighScores], d);
    // The follow-up hangs on this button because its slot is filled in both menus. On the continue
    // button it would be lost without a saved game, since runSlide does nothing for a null node.
    menu_parts::runSlide(menuItems[kMoreApps], -d, next);
}

void MainMenuScene::onContinue(eng::Ref*) { menuItemTransition(kToContinue); }
void MainMenuScene::onNewGame(eng::Ref*) { menuItemTransition(kToNewGame); }
void MainMenuScene::onHelp(eng::Ref*) { menuItemTransition(kToHelp); }
void MainMenuScene::onHighScores(eng::Ref*) { menuItemTransition(kToHighScores); }
void MainMenuScene::onSettings(eng::Ref*) { menuItemTransition(kToSettings); }
// Keeps to one question at a time. If the quit question is open, this call answers it with no; if
// the resume question is open, nothing happens. Touch on the menus is turned off only once the new
// question exists.
void MainMenuScene::askToQuit() {
    if (auto* open = dynamic_cast<ConfirmLayer*>(getChildByTag(kQuitQuestionTag))) {
        open->onNo(nullptr);
        return;
    }
    if (getChildByTag(kConfirmTag)) return;  // the continue question is still up
    ConfirmLayer* question = ConfirmLayer::createWithText("QUIT ZORVANTH?", this, &MainMenuScene::quitQuestionAnswered);
    if (!question) return;
    mainMenu->setTouchEnabled(false);
    settingsMenu->setTouchEnabled(false);
    addChild(question, ConfirmLayer::kZOrder, kQuitQuestionTag);
}

// Works like confirmLayerButtonPress: yes leaves the question up and the menus off while the quit
// request is carried out, and no restores the menu.
void MainMenuScene::quitQuestionAnswered(eng::Ref* sender) {
    auto* question = dynamic_cast<ConfirmLayer*>(sender);
    if (!question) return;
    if (question->getConfirm()) {
        GameApp::requestQuit();
        return;
    }
    mainMenu->setTouchEnabled(true);
    settingsMenu->setTouchEnabled(true);
    question->removeFromParent(true);
}

// Only clicks: nothing opens a browser.
void MainMenuScene::onMoreApps(eng::Ref*) {}
