// Choosing a difficulty and a mission: what the stored progress unlocks, the title, and the
// endless mode that skips the mission screen.
#include "app/LoadingScene.h"
#include "engine/scene/Label.h"
#include "menu_fixture.h"
#include "menus/MainMenuScene.h"
#include "menus/MissionScene.h"
#include "menus/NewGameScene.h"

using menu_test::GameLaunch;

namespace {

// Every test starts on the difficulty screen, reached through the main menu, with that menu still
// beneath it on the stack. From there a test writes progress to the store or plants values in the
// model, opens a mission screen or the endless mode, and checks what was shown, reset or loaded.
// Progress has to be stored before openMissions(), since the checks look at the screen as it
// opened.
class MissionChoiceTest : public GameLaunch {
protected:
    void SetUp() override {
        GameLaunch::SetUp();
        launch();
        top<MainMenuScene>()->onNewGame(nullptr);
        run(0.8f);
        ASSERT_TRUE(top<NewGameScene>());
    }
    // Presses a difficulty and waits for the mission screen.
    MissionScene* openMissions(int type) {
        top<NewGameScene>()->menuItemTransition(type);
        run(0.5f);
        return top<MissionScene>();
    }
    // Turns the visible buttons into a string of mission numbers, so missions 1 to 3 give "123"
    // and a gap would show as a missing digit. One character per mission works only up to nine
    // missions.
    static std::string shownMissions(MissionScene* s) {
        std::string shown;
        for (int i = 0; i < MissionScene::kMissions; ++i)
            if (s->menuItems[i]->isVisible()) shown += static_cast<char>('1' + i);
        return shown;
    }
};

}  // namespace

TEST_F(MissionChoiceTest, StoredProgressDecidesWhichMissionsAreShown) {
    struct Case { int stored; bool present; const char* shown; };
    // No stored value and 1 both show just the first mission. A value past the last mission, such
    // as 7, shows all six, and so does -1.
    const Case cases[] = {
        {0, false, "1"},    {1, true, "1"},     {2, true, "12"},      {3, true, "123"},
        {5, true, "12345"}, {6, true, "123456"}, {7, true, "123456"}, {-1, true, "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The first case leaves the key unwritten to test a store without progress. It has to stay
        // first, because later cases write the key and nothing removes it.
        if (c.present) store().setIntegerForKey("easyContinue", c.stored);
        MissionScene* missions = openMissions(1);
        ASSERT_TRUE(missions);
        EXPECT_EQ(shownMissions(missions), c.shown);
        missions->onBack(nullptr);
        run(0.5f);
        ASSERT_TRUE(top<NewGameScene>());
    }
}

TEST_F(MissionChoiceTest, EachCampaignKeepsItsOwnProgressAndItsNameInCapitals) {
    // Only the normal campaign gets progress, so easy and hard must still show mission 1 alone.
    store().setIntegerForKey("normalContinue", 3);
    struct Case { int type; const char* difficulty; const char* title; const char* shown; };
    const Case cases[] = {{1, "easy", "EASY", "1"}, {2, "normal", "NORMAL", "123"}, {3, "hard", "HARD", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        MissionScene* missions = openMissions(c.type);
        ASSERT_TRUE(missions);
        EXPECT_EQ(model()->getGameDifficulty(), c.difficulty);  // chosen before any mission
        EXPECT_EQ(missions->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(shownMissions(missions), c.shown);
        missions->onBack(nullptr);
        run(0.5f);
    }
    EXPECT_EQ(StringToUpper("infinity"), "INFINITY");
    // Back twice reaches the main menu.
    top<NewGameScene>()->onBack(nullptr);
    run(0.5f);
    EXPECT_TRUE(top<MainMenuScene>());
    EXPECT_EQ(eng::SceneManager::instance().getSceneStackSize(), 1u);
}

TEST_F(MissionChoiceTest, AMissionStartsANewGameThroughItsLoadingScreen) {
    // Progress 4 shows missions 1 to 4. Index 4 below is therefore the hidden fifth mission, and
    // index 3 is mission 4, the last one that can be pressed.
    store().setIntegerForKey("hardContinue", 4);
    MissionScene* missions = openMissions(3);
    ASSERT_TRUE(missions);
    // A leftover check point and score are planted so that the zeros at the end prove a reset and
    // not merely a fresh model.
    model()->checkPointPosition = 6000;
    model()->setTotalScore(999);
    // A hidden mission cannot be pressed; a visible one can.
    tapItem(missions->menuItems[4]);
    run(0.5f);
    EXPECT_TRUE(top<MissionScene>());
    tapItem(missions->menuItems[3]);
    // The loading scene is on top by now, but its 0.5 s fade is still running, so both can be
    // checked at once.
    run(0.35f);
    EXPECT_TRUE(fading());
    EXPECT_FLOAT_EQ(fadeDuration(), 0.5f);
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), 4);
    EXPECT_EQ(model()->checkPointPosition, 0);
    EXPECT_EQ(model()->getTotalScore(), 0);
    EXPECT_EQ(model()->getGameDifficulty(), "hard");
}

TEST_F(MissionChoiceTest, InfinityGoesStraightToMissionZeroAfterResettingTheCheckPoint) {
    // Each planted value differs from the one expected after the reset: mission 4 becomes 0, path
    // level 2 becomes 0, the check point's single life becomes 3 and the empty bomb store becomes
    // 3.
    model()->gameMission = 4;
    model()->checkPointPathLevel = 2;
    model()->checkPointFighterLife = 1;
    model()->setFighterBomb(0);
    top<NewGameScene>()->onInfinity(nullptr);
    run(0.35f);
    EXPECT_FALSE(top<MissionScene>());
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), 0);
    EXPECT_EQ(top<LoadingScene>()->getLabel()->getString(), "INFINITY");
    EXPECT_EQ(model()->getGameDifficulty(), "infinity");
    EXPECT_EQ(model()->gameMission, 0);
    EXPECT_EQ(model()->checkPointPathLevel, 0);
    EXPECT_EQ(model()->checkPointFighterLife, 3);
    EXPECT_EQ(model()->getFighterBomb(), 3);
}
