/*
 * Lets the player pick a mission of the difficulty held in the DataModel, which has to be set
 * before this scene is built because init uses it for the title and for loadData. init creates all
 * the mission buttons, and loadData then hides the locked ones. A press is matched to its button
 * by onMission, and menuItemTransition slides the buttons out before it starts the mission or goes
 * back.
 */
#include "menus/MissionScene.h"

#include <cctype>
#include <cstdio>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "menus/MenuParts.h"

std::string StringToUpper(std::string s) {
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

eng::Scene* MissionScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (MissionScene* layer = create()) scene->addChild(layer);
    return scene;
}

MissionScene* MissionScene::create() {
    auto* layer = new MissionScene();
    return eng::autoreleaseIfInit(layer, layer->init());
}

bool MissionScene::init() {
    if (!initWithColor(eng::Color4B(20, 20, 50, 0))) return false;
    setTouchEnabled(true);
    initBackgroundScroll();

    std::vector<eng::MenuItem*> missions;
    for (int i = 0; i < kMissions; ++i) {
        char picture[48];
        std::snprintf(picture, sizeof picture, "Images/buttons/mission%dButton.png", i + 1);
        // Made without the click sound because onMission plays it; makeClickButton here would
        // sound it twice.
        menuItems[i] = menu_parts::makeButton(picture, [this](eng::Ref* s) { onMission(s); });
        missions.push_back(menuItems[i]);
    }
    const eng::Size win = menu_parts::winSize();
    missionMenu = eng::Menu::createWithArray(missions);
    missionMenu->setPosition(win.width * 0.5f, win.height * 0.5f + 40);
    missionMenu->alignItemsVertically(0);
    addChild(missionMenu, 1);

    const float d = offscreenX();
    // Missions 1, 3 and 5 wait beyond the left edge and 2, 4 and 6 beyond the right, the sides
    // they also leave by.
    for (int i = 0; i < kMissions; ++i) menuItems[i]->setPositionX(i % 2 == 0 ? -d : d);

    titleLabel_ =
        menu_parts::makeLabel(StringToUpper(DataModel::sharedDataModel()->getGameDifficulty()).c_str(), 0, 48);
    if (titleLabel_) {
        titleLabel_->setPosition(win.width * 0.5f, missionMenu->boundingBox().getMinY() + 340);
        addChild(titleLabel_);
    }

    eng::MenuItem* back =
        menu_parts::makeClickButton("Images/buttons/backButton.png", [this](eng::Ref* s) { onBack(s); });
    eng::Menu* backMenu = eng::Menu::create({back});
    backMenu->setPositionX(win.width * 0.5f);
    anchors_.place(backMenu, RelativeBottomLeft, eng::Vec2(0, 80), true);
    addChild(backMenu, 1);

    loadData();
    return true;
}

// The first button's width stands for all of them. Needs menuItems[0], so init calls this only
// after the buttons are made.
float MissionScene::offscreenX() const {
    return menu_parts::winSize().width * 0.5f + menuItems[0]->boundingBox().size.width * 0.5f;
}

void MissionScene::loadData() {
    const std::string& difficulty = DataModel::sharedDataModel()->getGameDifficulty();
    const int started = eng::KeyValueStore::instance().getIntegerForKey(DataModel::continueKey(difficulty), 0);
    // Outside 0 to 6 the buttons stay as made: every mission can be chosen.
    if (started < 0 || started > kMissions) return;
    // `started` counts the missions open to the player: 3 shows missions 1 to 3, and 0 still shows
    // mission 1. Positions are not touched, so the visible buttons keep their rows.
    for (int i = 0; i < kMissions; ++i) menuItems[i]->setVisible(i == 0 || i < started);
}

// Finds the mission by comparing the sender with the button pointers; slot i stands for mission i
// + 1.
void MissionScene::onMission(eng::Ref* sender) {
    menu_parts::playClick();
    for (int i = 0; i < kMissions; ++i) {
        if (sender && sender == menuItems[i]) {
            menuItemTransition(i + 1);
            return;
        }
    }
}

void MissionScene::onBack(eng::Ref*) { menuItemTransition(0); }

// A `type` outside 0 to 6 leaves `next` empty, so the buttons slide and nothing follows. For a
// valid one, beginLeaving lets only the first request through, so a second press during the slide
// cannot open another scene.
void MissionScene::menuItemTransition(int type) {
    std::function<void()> next;
    if (type == 0) next = [this]() { mainMenuScene(); };
    else if (type >= 1 && type <= kMissions) next = [this, type]() { startMission(type); };
    if (next && !beginLeaving()) return;
    const float d = offscreenX();
    for (int i = 0; i < kMissions - 1; ++i) menu_parts::runSlide(menuItems[i], i % 2 == 0 ? -d : d);
    // The last button is handled apart from the loop because it carries the follow-up, which must
    // run once. Its index 5 is odd, so it leaves to the right.
    menu_parts::runSlide(menuItems[kMissions - 1], d, next);
}

// Returns to whichever scene lies underneath; when NewGameScene::chooseCampaign pushed this one,
// that is the difficulty screen.
void MissionScene::mainMenuScene() { eng::SceneManager::instance().popScene(); }

void MissionScene::startMission(int n) {
    // Called before the loading scene is created, so that the scene is built on the new game's
    // data.
    DataModel::sharedDataModel()->newGameData();
    eng::SceneManager::instance().replaceScene(eng::FadeTransition::create(0.5f, LoadingScene::sceneWithMission(n)));
}
