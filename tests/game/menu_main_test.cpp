// The main menu: its buttons with and without a saved game, the once-per-launch question, the
// screens it opens and the scrolling, rippling floor.
#include "app/LoadingScene.h"
#include "battle/ConfirmLayer.h"
#include "effects/RippleLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "menu_fixture.h"
#include "menus/HelpScene.h"
#include "menus/HighScoreScene.h"
#include "menus/MainMenuScene.h"
#include "menus/NewGameScene.h"
#include "menus/SettingScene.h"

using menu_test::GameLaunch;

namespace {

// Each test launches the app through the shared fixture, then drives the menu by tapping items or
// calling its methods, and runs the clock far enough to land before, inside or after a slide or
// fade. The checks read the scene stack, the counted audio events and the menu's own fields.
// Because menu() looks the scene up afresh, a test can tell whether a closed screen gave back the
// same menu object or a new one.
class MainMenuTest : public GameLaunch {
protected:
    MainMenuScene* menu() { return top<MainMenuScene>(); }
    // The dialog is a child of the menu scene, not a scene of its own, so it is found by type
    // among the children. Null means either that no question is open or that the main menu is not
    // on top.
    ConfirmLayer* question() {
        MainMenuScene* m = menu();
        if (!m) return nullptr;
        for (eng::Node* child : m->getChildren())
            if (auto* q = dynamic_cast<ConfirmLayer*>(child)) return q;
        return nullptr;
    }
    static size_t buttons(eng::Menu* m) { return m->getChildrenCount(); }
};

}  // namespace

TEST_F(MainMenuTest, WithoutASavedGameFourButtonsSlideInAndNothingIsAsked) {
    launch();
    MainMenuScene* m = menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(buttons(m->mainMenu), 4u);
    // The Continue slot exists even without a saved game and then holds null, so code walking
    // menuItems has to skip it or start at kNewGame, as the loop below does.
    EXPECT_EQ(m->menuItems[MainMenuScene::kContinue], nullptr);
    EXPECT_FALSE(question());
    EXPECT_FALSE(app_->resumePromptPending);
    EXPECT_EQ(audioEvents("playMusic", "Sounds/mainMenu.mp3"), 1);
    // Half a second after launch every button has slid to the centre line.
    for (int i = MainMenuScene::kNewGame; i <= MainMenuScene::kMoreApps; ++i)
        EXPECT_FLOAT_EQ(m->menuItems[i]->getPositionX(), 0) << i;
    EXPECT_TRUE(m->mainMenu->isTouchEnabled());
}

TEST_F(MainMenuTest, ASavedGameAddsContinueAndAsksOncePerLaunch) {
    storeSavedGame(3, "normal");
    launch();
    MainMenuScene* m = menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(buttons(m->mainMenu), 5u);
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->getLabel()->getString(), "CONTINUE FROM LAST SAVED?");
    // Both menus stop taking touches while the question is open, so only the dialog can answer a
    // tap. Either answer has to deal with this lock; No must give both menus back.
    EXPECT_FALSE(m->mainMenu->isTouchEnabled());
    EXPECT_FALSE(m->settingsMenu->isTouchEnabled());

    tapItem(question()->getNoItem());
    run(0.1f);
    EXPECT_FALSE(question());
    EXPECT_TRUE(m->mainMenu->isTouchEnabled());
    EXPECT_TRUE(m->settingsMenu->isTouchEnabled());

    // The menu answers again: help opens and closes, and a later main menu does not ask.
    tapItem(m->menuItems[MainMenuScene::kHelp]);
    // Long enough for the slide-out, over within 0.35 s, and the 0.3 s fade that follows it.
    run(0.7f);
    ASSERT_TRUE(top<HelpScene>());
    top<HelpScene>()->onBack(nullptr);
    run(0.1f);
    EXPECT_TRUE(top<MainMenuScene>());
    // A fresh menu object in the same launch still builds the Continue button, five in all, but
    // must not ask again: the question belongs to the launch, not to the scene.
    eng::SceneManager::instance().replaceScene(MainMenuScene::scene());
    run(0.1f);
    EXPECT_EQ(buttons(menu()->mainMenu), 5u);
    EXPECT_FALSE(question());
}

// The test passes only the mission and the difficulty; the score, lives, bombs and weapon checked
// here have to match what the fixture writes into the saved game.
TEST_F(MainMenuTest, YesRestoresTheCheckPointAndFadesIntoTheSavedMission) {
    storeSavedGame(3, "normal");
    launch();
    ASSERT_TRUE(question());
    tapItem(question()->getYesItem());
    run(0.1f);
    EXPECT_EQ(model()->getTotalScore(), 4321);
    EXPECT_EQ(model()->getFighterLife(), 2);
    EXPECT_EQ(model()->getFighterBomb(), 1);
    EXPECT_EQ(model()->fighterWeaponType, 2);
    EXPECT_EQ(model()->fighterWeaponUpgrade, 3);
    EXPECT_EQ(model()->getGameDifficulty(), "normal");
    // Only 0.1 s of the 0.5 s fade has run, yet the loading scene already counts as the top one.
    // The incoming scene can therefore be inspected while the fade is still going.
    EXPECT_TRUE(fading());
    EXPECT_FLOAT_EQ(fadeDuration(), 0.5f);
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), 3);
}

TEST_F(MainMenuTest, ButtonsSlideOutThenOpenTheirScreensWhichComeBackToTheMenu) {
    launch();
    // clang-format off
    struct Case { int slot; bool faded; std::function<bool()> opened; };
    const Case cases[] = {
        {MainMenuScene::kNewGame, false, [] { return top<NewGameScene>() != nullptr; }},
        {MainMenuScene::kHelp, true, [] { return top<HelpScene>() != nullptr; }},
        {MainMenuScene::kHighScores, true, [] { return top<HighScoreScene>() != nullptr; }},
        {-1, true, [] { return top<SettingScene>() != nullptr; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        MainMenuScene* m = menu();
        ASSERT_TRUE(m);
        eng::MenuItem* item = c.slot >= 0 ? m->menuItems[c.slot]
                                          : static_cast<eng::MenuItem*>(m->settingsMenu->getChildren()[0]);
        const int clicks = audioEvents("playEffect", "Sounds/buttonClick.wav");
        tapItem(item);
        tapItem(item);  // a second press during the slide-out opens nothing more
        // Both presses click, so the count rises by two; that only one of them opens a screen
        // shows later in the stack size.
        EXPECT_EQ(audioEvents("playEffect", "Sounds/buttonClick.wav"), clicks + 2);
        // At 0.2 s the buttons are still on their way out and the menu is on top. At 0.35 s the
        // slide is over and the change of scene has begun, which is when a fade can be seen.
        run(0.2f);
        EXPECT_TRUE(top<MainMenuScene>());
        EXPECT_NE(m->menuItems[MainMenuScene::kNewGame]->getPositionX(), 0);
        run(0.15f);
        EXPECT_EQ(fading(), c.faded);
        if (c.faded) {
            EXPECT_FLOAT_EQ(fadeDuration(), 0.3f);
        }
        run(0.4f);
        EXPECT_TRUE(c.opened());
        // Two scenes are the menu and the one opened above it. Had the second press pushed a
        // screen as well, there would be three.
        EXPECT_EQ(eng::SceneManager::instance().getSceneStackSize(), 2u);
        eng::SceneManager::instance().popScene();
        run(0.5f);
        // The menu stays alive beneath the opened screen, so popping returns the very same object,
        // and m stays usable across the push and the pop.
        ASSERT_EQ(menu(), m);
        EXPECT_FLOAT_EQ(m->menuItems[MainMenuScene::kNewGame]->getPositionX(), 0);  // slid in again
    }
    // More apps only clicks.
    const int clicks = audioEvents("playEffect", "Sounds/buttonClick.wav");
    tapItem(menu()->menuItems[MainMenuScene::kMoreApps]);
    run(0.5f);
    EXPECT_EQ(audioEvents("playEffect", "Sounds/buttonClick.wav"), clicks + 1);
    EXPECT_TRUE(top<MainMenuScene>());
    EXPECT_EQ(eng::SceneManager::instance().getSceneStackSize(), 1u);
}

TEST_F(MainMenuTest, TheFloorScrollsSixtyPointsASecondAndWrapsItsTiles) {
    launch();
    MainMenuScene* m = menu();
    RippleLayer* first = m->rippleTiles[0];
    ASSERT_TRUE(first);
    const float h = first->getContentSize().height;
    const float y0 = first->getPositionY();
    // Thirty frames of 1/30 s must cover the same 60 points as sixty of 1/60 s, so the step has to
    // be scaled by the frame time.
    run(1.0f, 1.0f / 30);  // the frame rate does not change the speed
    EXPECT_NEAR(first->getPositionY(), y0 - 60, 1e-2);
    EXPECT_NEAR(m->rippleTiles[1]->getPositionY() - first->getPositionY(), h, 1e-2);

    // Tile 0 below the screen goes on top of tile 2 and stays hidden until it comes near.
    first->setPositionY(-h - 1);
    // This step scrolls by one point (60 / 60). Tile 0 is compared with tile 2 after the step, so
    // placing it against tile 2's position from before the move would leave it one point off and
    // fail.
    m->scrollBackground(1.0f / 60);
    EXPECT_NEAR(first->getPositionY(), m->rippleTiles[2]->getPositionY() + h, 1e-2);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(MainMenuTest, ATouchRipplesOnlyTheLowestTileHoldingIt) {
    launch();
    MainMenuScene* m = menu();
    const float h = m->rippleTiles[0]->getContentSize().height;
    // The three tiles are stacked without gaps from y = -100: tile 0 reaches up to h - 100, tile 1
    // to 2h - 100. The touch at h - 150 is thus 50 points below the first seam and the one at h -
    // 50 is 50 points above it.
    m->rippleTiles[0]->setPositionY(-100);
    m->rippleTiles[1]->setPositionY(h - 100);
    m->rippleTiles[2]->setPositionY(2 * h - 100);
    // The lists are emptied first so that the sizes below count only the ripples made by these two
    // touches.
    for (RippleLayer* t : m->rippleTiles) t->getRippleList().clear();
    m->gridEffectAtPosition(eng::Vec2(300, h - 150));  // in tile 0's visible part
    EXPECT_EQ(m->rippleTiles[0]->getRippleList().size(), 1u);
    EXPECT_EQ(m->rippleTiles[1]->getRippleList().size(), 0u);
    m->gridEffectAtPosition(eng::Vec2(300, h - 50));  // above tile 0's top: tile 1
    EXPECT_EQ(m->rippleTiles[0]->getRippleList().size(), 1u);
    EXPECT_EQ(m->rippleTiles[1]->getRippleList().size(), 1u);
    EXPECT_EQ(m->rippleTiles[2]->getRippleList().size(), 0u);
}
