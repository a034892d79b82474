// The loading screen between the menus and a mission: its colours and labels, the music, and
// the hand-over after one second.
#include "app/LoadingScene.h"
#include "battle/GameScene.h"
#include "engine/scene/Label.h"
#include "menu_fixture.h"
#include "menus/MainMenuScene.h"

using menu_test::GameLaunch;

namespace {

class LoadingTest : public GameLaunch {
protected:
    void SetUp() override {
        GameLaunch::SetUp();
        launch();
    }
    // Looks into a scene that need not be running, unlike top(). Gives null for a null scene, an
    // empty one, or one whose first child is something else.
    static LoadingScene* shown(eng::Scene* scene) {
        return scene && !scene->getChildren().empty() ? dynamic_cast<LoadingScene*>(scene->getChildren()[0]) : nullptr;
    }
};

}  // namespace

TEST_F(LoadingTest, ColourAndLabelFollowTheMission) {
    // clang-format off
    struct Case { int mission; eng::Color3B color; const char* text; const char* font; };
    // Mission 0 has its own text and font but the colour of mission 1, and mission 9 has that same
    // colour again.
    const Case cases[] = {
        {0, {10, 20, 60}, "INFINITY", "HoeflerText-Black.ttf"},
        {1, {10, 20, 60}, "MISSION 1", "ArialRoundedMT-Bold.ttf"},
        {2, {60, 30, 60}, "MISSION 2", "ArialRoundedMT-Bold.ttf"},
        {6, {10, 10, 10}, "MISSION 6", "ArialRoundedMT-Bold.ttf"},
        {8, {80, 10, 10}, "MISSION 8", "ArialRoundedMT-Bold.ttf"},
        {9, {10, 20, 60}, "MISSION 9", "ArialRoundedMT-Bold.ttf"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        eng::RefPtr<eng::Scene> scene(LoadingScene::sceneWithMission(c.mission));
        LoadingScene* layer = shown(scene.get());
        ASSERT_TRUE(layer);
        EXPECT_TRUE(layer->getLoadGameScene());
        EXPECT_EQ(layer->getGameMission(), c.mission);
        EXPECT_EQ(layer->getColor(), c.color);
        EXPECT_EQ(layer->getOpacity(), 255);
        ASSERT_TRUE(layer->getLabel());
        EXPECT_EQ(layer->getLabel()->getString(), c.text);
        EXPECT_EQ(layer->getLabel()->getFontName(), c.font);
        EXPECT_EQ(layer->getLabel()->getFontSize(), 48);
        EXPECT_EQ(layer->getLabel()->getDimensions(), eng::Size(640, 100));
        EXPECT_EQ(layer->getLabel()->getPosition(), eng::Vec2(320, 480));
    }
    // Without a mission the screen is the way back to the menu: the load flag is false, the colour
    // black and the text generic.
    eng::RefPtr<eng::Scene> back(LoadingScene::scene());
    LoadingScene* layer = shown(back.get());
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->getLoadGameScene());
    EXPECT_EQ(layer->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(layer->getLabel()->getString(), "LOADING ...");
    EXPECT_EQ(layer->getLabel()->getFontName(), "HoeflerText-Black.ttf");
}

TEST_F(LoadingTest, TheWayBackStopsTheMusicRestoresItsVolumeAndFadesIntoANewMainMenu) {
    // The setting and the player's current volume differ on purpose, so reading 0.4 afterwards
    // shows the volume was restored from the model.
    model()->musicVolume = 0.4f;
    eng::AudioPlayer::instance().setBackgroundMusicVolume(0.05f);  // a battle's fade-out
    eng::AudioPlayer::instance().clearRecordedEvents();
    eng::SceneManager::instance().replaceScene(LoadingScene::scene());
    run(0.1f);
    EXPECT_EQ(audioEvents("stopMusic"), 1);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::instance().getBackgroundMusicVolume(), 0.4f);
    ASSERT_TRUE(top<LoadingScene>());

    // 6 + 51 frames make 0.95 s, just short of the hand-over; the 6 frames after that reach 1.05
    // s.
    run(0.85f);  // still within its second
    EXPECT_FALSE(fading());
    run(0.1f);
    EXPECT_TRUE(fading());
    EXPECT_FLOAT_EQ(fadeDuration(), 0.5f);
    // top() looks through a running fade to the incoming scene, so the menu is found before the
    // fade ends.
    EXPECT_TRUE(top<MainMenuScene>());
    // Longer than the half-second fade, so the menu is now the running scene itself.
    run(0.6f);
    EXPECT_FALSE(fading());
    EXPECT_TRUE(top<MainMenuScene>());
}

TEST_F(LoadingTest, AMissionsLoadingScreenBuildsItsBattleAfterOneSecond) {
    model()->setGameDifficulty("easy");
    eng::SceneManager::instance().replaceScene(LoadingScene::sceneWithMission(1));
    run(0.95f);
    EXPECT_TRUE(top<LoadingScene>());
    // The battle must not exist while the loading screen waits; it is built at the hand-over.
    EXPECT_FALSE(model()->getGameLayer());
    run(0.1f);
    EXPECT_TRUE(fading());
    // Entering a battle fades for a full second, twice as long as the return to the menu.
    EXPECT_FLOAT_EQ(fadeDuration(), 1.0f);
    EXPECT_TRUE(top<GameScene>());
    // The battle and its display are already registered with the model while the fade is still
    // running.
    EXPECT_TRUE(model()->getGameLayer());
    EXPECT_TRUE(model()->getGameHUDLayer());
    EXPECT_EQ(model()->gameMission, 1);
}
