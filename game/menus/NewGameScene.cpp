/*
 * Offers the four difficulties and a way back. Each button handler passes a number to
 * menuItemTransition, which slides the column out and then runs the matching step. The three
 * campaigns store their difficulty and push MissionScene, so the player can return here, while
 * infinity prepares a new game and replaces this scene with the loading screen.
 */
#include "menus/NewGameScene.h"

#include "app/DataModel.h"
#include "app/LoadingScene.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "menus/MenuParts.h"
#include "menus/MissionScene.h"

eng::Scene* NewGameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (NewGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

NewGameScene* NewGameScene::create() {
    auto* layer = new NewGameScene();
    return eng::autoreleaseIfInit(layer, layer->init());
}

bool NewGameScene::init() {
    if (!initWithColor(eng::Color4B(20, 20, 50, 0))) return false;
    setTouchEnabled(true);
    initBackgroundScroll();

    using menu_parts::makeClickButton;
    menuItems[kEasy] = makeClickButton("Images/buttons/easyButton.png", [this](eng::Ref* s) { onEasy(s); });
    menuItems[kNormal] = makeClickButton("Images/buttons/normalButton.png", [this](eng::Ref* s) { onNormal(s); });
    menuItems[kHard] = makeClickButton("Images/buttons/hardButton.png", [this](eng::Ref* s) { onHard(s); });
    menuItems[kInfinity] = makeClickButton("Images/buttons/infinityButton.png", [this](eng::Ref* s) { onInfinity(s); });
    // kBack is slot 5 and init does not fill slot 4, so the buttons are addressed by name; a loop
    // from kEasy to kBack would run into slot 4.
    menuItems[kBack] = makeClickButton("Images/buttons/backButton.png", [this](eng::Ref* s) { onBack(s); });

    difficultyMenu = eng::Menu::create(
        {menuItems[kEasy], menuItems[kNormal], menuItems[kHard], menuItems[kInfinity], menuItems[kBack]});
    difficultyMenu->alignItemsVertically(0);
    addChild(difficultyMenu, 1);

    // Alignment comes first because it sets the rows; from here the buttons are moved sideways out
    // of the window, alternately left and right. Apart from the back button, their y stays as
    // aligned.
    const float d = offscreenX();
    menuItems[kEasy]->setPositionX(-d);
    menuItems[kNormal]->setPositionX(d);
    menuItems[kHard]->setPositionX(-d);
    menuItems[kInfinity]->setPositionX(d);
    // The back button sits 40 points below its place in the column.
    menuItems[kBack]->setPosition(-d, menuItems[kBack]->getPositionY() - 40);

    if (eng::Label* title = menu_parts::makeLabel("NEW GAME", 0, 48)) {
        title->setPosition(menu_parts::winSize().width * 0.5f, difficultyMenu->boundingBox().getMinY() + 380);
        addChild(title);
    }
    return true;
}

// Uses the easy button's width for the whole column, so that button has to exist before the first
// call. A window 640 wide and a button 200 wide give 420.
float NewGameScene::offscreenX() const {
    return menu_parts::winSize().width * 0.5f + menuItems[kEasy]->boundingBox().size.width * 0.5f;
}

void NewGameScene::onEasy(eng::Ref*) { menuItemTransition(1); }
void NewGameScene::onNormal(eng::Ref*) { menuItemTransition(2); }
void NewGameScene::onHard(eng::Ref*) { menuItemTransition(3); }
void NewGameScene::onInfinity(eng::Ref*) { menuItemTransition(4); }
void NewGameScene::onBack(eng::Ref*) { menuItemTransition(0); }

// `type` is not a Slot value: 0 means back here but easy in Slot, and easy is 1 here. Any number
// outside 0 to 4 only slides the buttons.
void NewGameScene::menuItemTransition(int type) {
    std::function<void()> next;
    switch (type) {
    case 0: next = [this]() { mainMenuScene(); }; break;
    case 1: next = [this]() { newGameScene1(); }; break;
    case 2: next = [this]() { newGameScene2(); }; break;
    case 3: next = [this]() { newGameScene3(); }; break;
    case 4: next = [this]() { newGameScene4(); }; break;
    default: break;
    }
    // Stops a second press during the slide from opening another scene. Without a follow-up
    // beginLeaving is not called at all.
    if (next && !beginLeaving()) return;
    const float d = offscreenX();
    menu_parts::runSlide(menuItems[kEasy], -d);
    menu_parts::runSlide(menuItems[kNormal], d);
    menu_parts::runSlide(menuItems[kHard], -d);
    menu_parts::runSlide(menuItems[kInfinity], d);
    // All slides last kSlideTime, so a follow-up on this one runs when the whole column has left.
    menu_parts::runSlide(menuItems[kBack], -d, next);
}

// Pops back to the scene that pushed this one, as MainMenuScene::newGameScene does.
void NewGameScene::mainMenuScene() { eng::SceneManager::instance().popScene(); }

void NewGameScene::chooseCampaign(const char* difficulty) {
    // The difficulty has to be stored before MissionScene::scene() runs, because the init of that
    // scene reads it for its title and for the missions it shows.
    DataModel::sharedDataModel()->setGameDifficulty(difficulty);
    eng::SceneManager::instance().pushScene(MissionScene::scene());
}

void NewGameScene::newGameScene1() { chooseCampaign("easy"); }
void NewGameScene::newGameScene2() { chooseCampaign("normal"); }
void NewGameScene::newGameScene3() { chooseCampaign("hard"); }

// Skips the mission screen and loads mission 0. Both the new game data and the difficulty are set
// before the loading scene is built.
void NewGameScene::newGameScene4() {
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty("infinity");
    eng::SceneManager::instance().replaceScene(eng::FadeTransition::create(0.5f, LoadingScene::sceneWithMission(0)));
}
