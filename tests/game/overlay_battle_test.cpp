// The overlays over a battle: pause (resume, settings, quit), the yes / no question, game over
// (retry, quit) and mission complete (next, quit, the next difficulty after a campaign).
#include "app/LoadingScene.h"
#include "battle/ConfirmLayer.h"
#include "battle/GameHUD.h"
#include "battle/GameOverLayer.h"
#include "battle/GameScene.h"
#include "battle/MissionCompleteLayer.h"
#include "battle/PauseLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "menu_fixture.h"
#include "menus/MainMenuScene.h"
#include "menus/SettingScene.h"

using menu_test::GameLaunch;

namespace {

// The helpers reach the overlays through the tags and child order the game gives them, so a
// changed tag or a reordered menu shows up here as a null pointer or the wrong button.
class OverlayTest : public GameLaunch {
protected:
    void SetUp() override {
        GameLaunch::SetUp();
        launch();
    }
    // A battle of `mission` in `difficulty` with the craft's live state and check point set.
    void startBattle(int mission, const char* difficulty = "easy") {
        model()->setGameDifficulty(difficulty);
        model()->setCheckPointGameDifficulty(difficulty);
        // The check point differs from the live state set below in each matching field (life 2
        // against 4, bombs 1 against 2, score 1200 against 5000), so a test can tell which of the
        // two a button used.
        model()->checkPointFighterLife = 2;
        model()->checkPointFighterBomb = 1;
        model()->checkPointFighterWeaponType = 3;
        model()->checkPointFighterWeaponUpgrade = 2;
        model()->checkPointTotalScore = 1200;
        model()->checkPointPosition = 0;  // the start of the second script: mission 3 has no step at 3000
        model()->checkPointPathLevel = 1;
        eng::SceneManager::instance().replaceScene(GameScene::sceneWithMission(mission));
        run(0.1f);
        // A failed ASSERT leaves just this helper; the calling test carries on with its next line.
        ASSERT_TRUE(top<GameScene>());
        // Written after the battle has run its first frames, so nothing done while it starts can
        // overwrite these values.
        model()->setFighterLife(4);
        model()->setFighterBomb(2);
        model()->fighterWeaponType = 1;
        model()->fighterWeaponUpgrade = 4;
        model()->setTotalScore(5000);
    }
    GameHUD* hud() { return model()->getGameHUDLayer(); }
    // Null covers three cases: no display, no pause overlay, or a node of another type under that
    // tag.
    PauseLayer* pause() {
        GameHUD* h = hud();
        return h ? dynamic_cast<PauseLayer*>(h->getChildByTag(GameHUD::kPauseOverlayTag)) : nullptr;
    }
    // The question is found by its z order, which doubles as its tag. It is looked up on the
    // overlay that asked, not on the display.
    static ConfirmLayer* questionOn(eng::Node* owner) {
        return owner ? dynamic_cast<ConfirmLayer*>(owner->getChildByTag(ConfirmLayer::kZOrder)) : nullptr;
    }
    // Picks by position in the menu. In the pause menu 0 is resume, 2 settings and 3 quit; in the
    // end overlays 0 is quit or no, and 1 is retry, next or yes.
    static eng::MenuItem* item(eng::Menu* menu, size_t i) {
        return dynamic_cast<eng::MenuItem*>(menu->getChildren().at(i));
    }
    // The end-of-mission overlay added as the battle layer adds it.
    template <typename T>
    T* addOverlay(T* overlay) {
        // Game over goes in at the same z order as mission complete. The template hands back the
        // caller's own type, so no cast is needed.
        model()->getGameLayer()->addChild(overlay, MissionCompleteLayer::kZOrder);
        return overlay;
    }
    // Counts matching children because a lookup by tag returns a single node and would hide a
    // second pause menu.
    static int overlaysOn(eng::Node* hudLayer) {
        int n = 0;
        for (eng::Node* child : hudLayer->getChildren()) n += child->getTag() == GameHUD::kPauseOverlayTag ? 1 : 0;
        return n;
    }
    // The loading scene leads both to battles and to the main menu; this flag tells the two apart.
    bool onLoadingToMainMenu() {
        LoadingScene* loading = top<LoadingScene>();
        return loading && !loading->getLoadGameScene();
    }
};

}  // namespace

TEST_F(OverlayTest, QuittingFromPauseRecordsTheScoreAndKeepsTheCheckPoint) {
    startBattle(3);
    hud()->pauseButtonTapped(hud()->pauseItem());
    ASSERT_TRUE(pause());
    EXPECT_TRUE(eng::SceneManager::instance().isPaused());
    tapItem(item(pause()->getMenu(), 3));  // quit
    ConfirmLayer* question = questionOn(pause());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->getLabel()->getString(), "ARE YOU SURE?");
    // While the question is open, the menu beneath must not take touches, or a tap could reach
    // both.
    EXPECT_FALSE(pause()->getMenu()->isTouchEnabled());
    tapItem(question->getYesItem());
    run(0.05f);
    EXPECT_TRUE(onLoadingToMainMenu());
    EXPECT_FALSE(eng::SceneManager::instance().isPaused());
    // The live score of 5000 is recorded, not the 1200 of the check point.
    EXPECT_EQ(store().getIntegerForKey("easyHighScores1"), 5000);
    // The battle pointers are cleared as soon as loading begins, so code running during the load
    // cannot reach a battle that is going away.
    EXPECT_FALSE(model()->getGameLayer());
    EXPECT_FALSE(model()->getGameHUDLayer());
    // Quitting leaves the saved position alone: mission, path level and check point values still
    // describe where to continue, which the menu check below relies on.
    EXPECT_EQ(model()->gameMission, 3);
    EXPECT_EQ(model()->checkPointPosition, 0);
    EXPECT_EQ(model()->checkPointPathLevel, 1);
    EXPECT_EQ(model()->checkPointFighterLife, 2);
    EXPECT_EQ(model()->checkPointTotalScore, 1200);
    // Long enough for the loading scene to finish and the main menu to take its place.
    run(1.7f);
    ASSERT_TRUE(top<MainMenuScene>());
    EXPECT_TRUE(top<MainMenuScene>()->menuItems[MainMenuScene::kContinue]);  // can still be continued
}

TEST_F(OverlayTest, NoReturnsToAnActivePauseMenuAndTheQuestionKeepsTheTouchesMeanwhile) {
    startBattle(1);
    // Switched on by hand, so the check after resume has a known state to find restored.
    model()->getGameLayer()->setTouchEnabled(true);
    hud()->pauseButtonTapped(hud()->pauseItem());
    PauseLayer* overlay = pause();
    ASSERT_TRUE(overlay);
    eng::MenuItem* resume = item(overlay->getMenu(), 0);
    // Calls the quit handler directly, which opens the same question as tapping quit.
    overlay->onMain(nullptr);
    ConfirmLayer* question = questionOn(overlay);
    ASSERT_TRUE(question);
    tapItem(resume);  // hidden under the question: nothing happens
    EXPECT_EQ(pause(), overlay);
    tapItem(question->getNoItem());
    EXPECT_FALSE(questionOn(overlay));
    EXPECT_TRUE(overlay->getMenu()->isTouchEnabled());
    // Answering no closes the question but not the pause; the battle stays stopped until resume is
    // tapped.
    EXPECT_TRUE(eng::SceneManager::instance().isPaused());

    // Taken just before the tap, so the check counts the one event resume adds, whatever the log
    // already holds.
    const int resumed = audioEvents("resumeMusic");
    tapItem(resume);
    EXPECT_FALSE(pause());
    EXPECT_FALSE(eng::SceneManager::instance().isPaused());
    EXPECT_EQ(audioEvents("resumeMusic"), resumed + 1);
    EXPECT_TRUE(model()->getGameLayer()->isTouchEnabled());
    EXPECT_TRUE(hud()->menu()->isTouchEnabled());
}

TEST_F(OverlayTest, SettingsFromPauseComeBackToThePausedBattle) {
    startBattle(1);
    hud()->pauseButtonTapped(hud()->pauseItem());
    tapItem(item(pause()->getMenu(), 2));
    // Pausing keeps the overlay in place while settings are open; its menu is merely switched off,
    // and has to be switched on again on the way back.
    EXPECT_FALSE(pause()->getMenu()->isTouchEnabled());
    run(0.05f);
    SettingScene* settings = top<SettingScene>();
    ASSERT_TRUE(settings);
    // Settings open without a fade here, unlike the retry and next buttons, which change scene
    // over half a second.
    EXPECT_FALSE(fading());
    settings->onBack(nullptr);
    run(0.05f);
    EXPECT_TRUE(top<GameScene>());
    ASSERT_TRUE(pause());
    EXPECT_TRUE(pause()->getMenu()->isTouchEnabled());
    EXPECT_TRUE(eng::SceneManager::instance().isPaused());
}

TEST_F(OverlayTest, ReturningFromTheBackgroundDuringABattlePausesItOnce) {
    startBattle(1);
    // The second round comes back to a battle that is already paused and must find the existing
    // menu instead of stacking another.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        app_->applicationDidEnterBackground();
        app_->applicationWillEnterForeground();
        run(0.05f);
        EXPECT_TRUE(eng::SceneManager::instance().isPaused());
        EXPECT_EQ(overlaysOn(hud()), 1);
    }
}

TEST_F(OverlayTest, AnEndOfBattleOverlayStaysAloneOnTopThroughPausesAndReturns) {
    // clang-format off
    struct Case { const char* name; std::function<void(GameScene*)> end; };
    const Case cases[] = {
        {"game over", [](GameScene* l) { l->showGameOver(); }},
        {"mission complete", [](GameScene* l) { l->showMissionComplete(false); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a new battle per case, so the overlay of the previous case cannot affect this
        // one.
        startBattle(1);
        GameScene* layer = model()->getGameLayer();
        ASSERT_TRUE(layer);
        c.end(layer);
        run(0.05f);
        EXPECT_GT(layer->getZOrder(), hud()->getZOrder());  // the overlay draws above the display
        // Minimised and restored, the focus lost, the pause key: no pause menu over it.
        app_->applicationDidEnterBackground();
        app_->applicationWillEnterForeground();
        run(0.05f);
        hud()->pauseButtonTapped(nullptr);
        run(0.05f);
        EXPECT_EQ(overlaysOn(hud()), 0);
        // With the battle already over, a pause would stop the scene with no pause menu to resume
        // it from.
        EXPECT_FALSE(eng::SceneManager::instance().isPaused());
    }
}

TEST_F(OverlayTest, RetryRestoresTheCheckPointsCraftWithAScoreOfZero) {
    startBattle(2);
    GameOverLayer* over = addOverlay(GameOverLayer::gameOver());
    ASSERT_TRUE(over);
    EXPECT_EQ(over->getTitleLabel()->getString(), "GAME OVER");
    tapItem(item(over->getMenu(), 1));  // retry
    // Read straight after the tap, before another frame runs: the handler itself restores the
    // craft. The score is the exception, going to 0 and not to the check point's 1200.
    EXPECT_EQ(model()->getTotalScore(), 0);
    EXPECT_EQ(model()->getFighterLife(), 2);
    EXPECT_EQ(model()->getFighterBomb(), 1);
    EXPECT_EQ(model()->fighterWeaponType, 3);
    EXPECT_EQ(model()->fighterWeaponUpgrade, 2);
    run(0.05f);
    EXPECT_TRUE(fading());
    EXPECT_FLOAT_EQ(fadeDuration(), 0.5f);
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), 2);
}

TEST_F(OverlayTest, QuitFromTheEndOverlaysAsksThenRecordsTheScore) {
    // clang-format off
    struct Case { const char* name; std::function<MissionCompleteLayer*()> make; };
    const Case cases[] = {
        {"game over", [] { return GameOverLayer::gameOver(); }},
        {"mission complete", [] { return MissionCompleteLayer::allMissionCompleted(false); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases record 5000, so without this reset the second would pass on the score left by
        // the first.
        store().setIntegerForKey("easyHighScores1", 0);
        startBattle(1);
        MissionCompleteLayer* overlay = addOverlay(c.make());
        tapItem(item(overlay->getMenu(), 0));  // quit
        ASSERT_TRUE(questionOn(overlay));
        // No comes first, to show that the overlay stays usable and can ask again; the second tap
        // on quit opens a new question, answered with yes.
        tapItem(questionOn(overlay)->getNoItem());
        EXPECT_FALSE(questionOn(overlay));
        EXPECT_TRUE(top<GameScene>());
        tapItem(item(overlay->getMenu(), 0));
        tapItem(questionOn(overlay)->getYesItem());
        run(0.05f);
        EXPECT_TRUE(onLoadingToMainMenu());
        EXPECT_EQ(store().getIntegerForKey("easyHighScores1"), 5000);
        EXPECT_FALSE(model()->getGameLayer());
    }
}

TEST_F(OverlayTest, NextAfterMissionThreeCarriesTheCraftOnAndSavesItAsTheCheckPoint) {
    startBattle(3, "normal");
    const int stops = audioEvents("stopMusic");
    MissionCompleteLayer* done = addOverlay(MissionCompleteLayer::allMissionCompleted(false));
    EXPECT_EQ(audioEvents("stopMusic"), stops + 1);
    EXPECT_EQ(done->getTitleLabel()->getString(), "MISSION COMPLETE");
    tapItem(item(done->getMenu(), 1));  // next
    // The mission moves on from 3 to 4 in the tap handler, and the path level falls back from 1 to
    // 0, so the next mission begins at its start.
    EXPECT_EQ(model()->gameMission, 4);
    EXPECT_EQ(model()->checkPointPosition, 0);
    EXPECT_EQ(model()->checkPointPathLevel, 0);
    // Reads the store again first, so the checks below see what was saved and not just values held
    // in memory.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("gameMission"), 4);
    // The saved craft is the live one (life 4, bombs 2, weapon type 1, upgrade 4), which replaces
    // the check point values 2, 1, 3 and 2.
    EXPECT_EQ(store().getIntegerForKey("checkPointFighterLife"), 4);
    EXPECT_EQ(store().getIntegerForKey("checkPointFighterBomb"), 2);
    EXPECT_EQ(store().getIntegerForKey("checkPointFighterWeaponType"), 1);
    EXPECT_EQ(store().getIntegerForKey("checkPointFighterWeaponUpgrade"), 4);
    EXPECT_EQ(store().getIntegerForKey("checkPointTotalScore"), 5000);
    // The default of -1 tells a saved 0 from a key that was not written.
    EXPECT_EQ(store().getIntegerForKey("checkPointPosition", -1), 0);
    EXPECT_EQ(store().getStringForKey("gameDifficulty"), "normal");
    run(0.05f);
    EXPECT_FLOAT_EQ(fadeDuration(), 0.5f);
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), 4);
}

TEST_F(OverlayTest, AfterACampaignYesStartsTheNextDifficultyAfresh) {
    // clang-format off
    struct Case { const char* done; const char* next; int mission; };
    // Each finished difficulty leads to the next, beginning at mission 1, except that hard leads
    // to endless mode, which is mission 0.
    const Case cases[] = {{"easy", "normal", 1}, {"normal", "hard", 1}, {"hard", "infinity", 0}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        // Counted before the battle is built, because the preload happens while the last mission
        // starts.
        const int preloaded = audioEvents("preloadBackgroundMusic", "Sounds/complete.mp3");
        startBattle(6, c.done);
        EXPECT_EQ(audioEvents("preloadBackgroundMusic", "Sounds/complete.mp3"), preloaded + 1)
            << "the closing music is read with the last mission";
        const int played = audioEvents("playMusic", "Sounds/complete.mp3");
        MissionCompleteLayer* done = addOverlay(MissionCompleteLayer::allMissionCompleted(true));
        EXPECT_EQ(audioEvents("playMusic", "Sounds/complete.mp3"), played + 1);
        EXPECT_EQ(done->getTitleLabel()->getString(), "CONGRATULATIONS!");
        tapItem(item(done->getMenu(), 1));  // yes
        EXPECT_EQ(model()->getGameDifficulty(), c.next);
        // A new campaign gives 3 lives and 3 bombs, matching neither the live craft (4 and 2) nor
        // the check point (2 and 1), so no old state is carried over.
        EXPECT_EQ(model()->getFighterLife(), 3);
        EXPECT_EQ(model()->getFighterBomb(), 3);
        EXPECT_EQ(model()->fighterWeaponType, 0);
        EXPECT_EQ(model()->getTotalScore(), 0);
        EXPECT_EQ(model()->checkPointPosition, 0);
        run(0.05f);
        ASSERT_TRUE(top<LoadingScene>());
        EXPECT_EQ(top<LoadingScene>()->getGameMission(), c.mission);
        EXPECT_FLOAT_EQ(fadeDuration(), 0.5f);
    }
}

TEST_F(OverlayTest, AfterACampaignNoReturnsToAMenuWithNoSavedGame) {
    startBattle(6, "easy");
    MissionCompleteLayer* done = addOverlay(MissionCompleteLayer::allMissionCompleted(true));
    tapItem(item(done->getMenu(), 0));  // no
    run(0.05f);
    EXPECT_TRUE(onLoadingToMainMenu());
    // Mission 0 leaves nothing to continue, so the menu below has a null continue item. Quitting
    // from pause differs: it keeps the mission and the item.
    EXPECT_EQ(model()->gameMission, 0);
    EXPECT_FALSE(model()->getGameLayer());
    run(1.7f);
    ASSERT_TRUE(top<MainMenuScene>());
    EXPECT_FALSE(top<MainMenuScene>()->menuItems[MainMenuScene::kContinue]);
}
