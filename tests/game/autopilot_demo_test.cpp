// The autopilot in the real game: what its view of a battle shows, that watching and deciding
// allocate nothing once warmed up, that it lets go for good when a battle ends, and the main
// menu's demo: when it starts, how a touch ends it, and that it leaves the saved game, unlocks
// and high scores as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/LoadingScene.h"
#include "autopilot/Autopilot.h"
#include "autopilot/BattleView.h"
#include "autopilot/DemoMode.h"
#include "battle/ConfirmLayer.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "enemies/EnemyAircraft.h"
#include "engine/core/TouchDispatcher.h"
#include "menu_fixture.h"
#include "menus/MainMenuScene.h"
#include "player/DropItem.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter.h"
#include "support/AllocationCounter.h"

using eng::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

class AutopilotGameTest : public menu_test::GameLaunch {
protected:
    // A new game of easy `mission` in place of the menu, entered and running.
    void startBattle(int mission) {
        model()->newGameData();
        model()->setGameDifficulty("easy");
        model()->gameMission = mission;
        eng::Scene* battle = GameScene::sceneWithMission(mission);
        ASSERT_NE(battle, nullptr);
        eng::SceneManager::instance().replaceScene(battle);
        run(0.1f);
    }
    // One frame with the autopilot's hand on the screen, its fingers as touches 20 and 21.
    void playFrame(BattleView& view, Autopilot& pilot) {
        view.capture(kFrame);
        for (const FingerAction& a : pilot.decide(view, kFrame))
            touch(static_cast<int>(a.phase), a.point, 20 + a.finger);
        eng::SceneManager::instance().drawFrame(kFrame);
    }
    // Frames with the demo's clock running, as the desktop host steps it.
    void idle(DemoMode& demo, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            demo.update(kFrame);
            eng::SceneManager::instance().drawFrame(kFrame);
        }
    }
    std::string settingsFile() const {
        std::ifstream in(dataDir_ + "/" + eng::KeyValueStore::fileName());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AutopilotGameTest, TheViewShowsTheBattleAsTheScreenDoes) {
    launch();
    BattleView view;
    view.capture(kFrame);
    EXPECT_FALSE(view.inBattle);  // the menu is no battle

    startBattle(1);
    view.capture(kFrame);
    ASSERT_TRUE(view.inBattle);
    EXPECT_FALSE(view.ended);
    ASSERT_TRUE(view.craft.present);
    EXPECT_NEAR(view.craft.position.distance(model()->getFighter()->getPosition()), 0, 1e-3);
    EXPECT_GT(view.craft.halfSize.x, 10);
    EXPECT_EQ(view.lives, 3);
    EXPECT_EQ(view.bombs, 3);
    EXPECT_FLOAT_EQ(view.health, 1);
    GameHUD* hud = model()->getGameHUDLayer();
    EXPECT_TRUE(view.bombButton.containsPoint(centreOf(hud->bombItem())));
    EXPECT_TRUE(view.pauseButton.containsPoint(centreOf(hud->pauseItem())));
    EXPECT_TRUE(view.bombButtonEnabled);

    // A bullet shows where it is, flying toward its aim at the battle's bullet speed.
    eng::RefPtr<EnemyProjectile> shot(EnemyProjectile::createProjectileAtPostion(Vec2(100, 800), Vec2(100, 100)));
    ASSERT_TRUE(shot);
    DropItem::create("PI_BOMB", Vec2(400, 400));
    view.capture(kFrame);
    ASSERT_EQ(view.bullets.size(), 1u);
    EXPECT_EQ(view.bullets[0].position, Vec2(100, 800));
    EXPECT_NEAR(view.bullets[0].velocity.x, 0, 1e-3);
    EXPECT_NEAR(view.bullets[0].velocity.y, -model()->getGameLayer()->enemyBulletSpeed(), 1e-3);
    ASSERT_EQ(view.pickups.size(), 1u);
    EXPECT_EQ(view.pickups[0].kind, PickupKind::Bomb);
    EXPECT_LT(view.pickups[0].position.distance(Vec2(400, 400)), 1);

    // Spending the last bomb greys the button out, and the view says so.
    model()->setFighterBomb(0);
    view.capture(kFrame);
    EXPECT_EQ(view.bombs, 0);
    EXPECT_FALSE(view.bombButtonEnabled);
}

TEST_F(AutopilotGameTest, AJetThatTurnsToDashIsSeenAtItsNewSpeedAtOnce) {
    launch();
    startBattle(1);
    for (int i = 0; i < 10 * 60 && model()->getEnemyArray().empty(); ++i)
        eng::SceneManager::instance().drawFrame(kFrame);
    ASSERT_FALSE(model()->getEnemyArray().empty());
    EnemyAircraft* jet = model()->getEnemyArray().front().get();
    jet->stopAllActions();
    BattleView view;
    // The velocity the view gives the enemy nearest to where the jet shows after a move.
    auto seenAfter = [&](Vec2 move) {
        jet->setPosition(jet->getPosition() + move);
        view.capture(kFrame);
        const Vec2 at = jet->getParent()->convertToWorldSpace(jet->getPosition());
        const BattleView::Enemy* seen = nullptr;
        for (const BattleView::Enemy& e : view.enemies)
            if (!seen || e.position.distance(at) < seen->position.distance(at)) seen = &e;
        return seen ? seen->velocity : Vec2(1e9f, 1e9f);
    };
    jet->setPosition(jet->getParent()->convertToNodeSpace(Vec2(300, 700)));
    view.capture(kFrame);
    const Vec2 hover = seenAfter(Vec2(5, 0));
    EXPECT_NEAR(hover.x, 300, 1);
    EXPECT_NEAR(hover.y, 0, 1);
    // Straight down at 2,400 points a second: far from where its hover would have taken it.
    const Vec2 dash = seenAfter(Vec2(0, -40));
    EXPECT_NEAR(dash.x, 0, 1);
    EXPECT_NEAR(dash.y, -2400, 1);
}

TEST_F(AutopilotGameTest, WatchingAndDecidingAllocateNothingOnceWarmedUp) {
    launch();
    startBattle(2);
    BattleView view;
    Autopilot pilot;
    // A weak player keeps the views it sees late; it watches beside the one that plays.
    Autopilot late(0.5);
    for (int i = 0; i < 100 * 60; ++i) {  // into the densest stretch of the mission
        playFrame(view, pilot);
        late.decide(view, kFrame);
    }
    size_t busiest = 0;
    size_t allocations = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        {
            zvtest::AllocationScope scope;
            view.capture(kFrame);
            pilot.decide(view, kFrame);
            late.decide(view, kFrame);
            allocations += scope.count();
        }
        busiest = std::max(busiest, view.bullets.size() + view.enemies.size());
        eng::SceneManager::instance().drawFrame(kFrame);
    }
    EXPECT_GT(busiest, 15u);
    EXPECT_EQ(allocations, 0u);
}

TEST_F(AutopilotGameTest, WhenARealBattleEndsTheAutopilotLiftsItsFingerAndTouchesNothingMore) {
    // clang-format off
    struct Case { const char* name; bool cleared; };
    const Case cases[] = {{"game over", false}, {"mission complete", true}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch();
        startBattle(1);
        BattleView view;
        Autopilot pilot;
        for (int i = 0; i < 3 * 60; ++i) playFrame(view, pilot);
        ASSERT_TRUE(pilot.steering());
        GameScene* battle = model()->getGameLayer();
        if (c.cleared) battle->showMissionComplete(false);
        else battle->showGameOver();

        // The end panel has buttons: any touch now could press one.
        int lifts = 0, others = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            view.capture(kFrame);
            for (const FingerAction& a : pilot.decide(view, kFrame)) {
                (a.phase == FingerAction::Phase::Ended && i == 0 ? lifts : others) += 1;
                touch(static_cast<int>(a.phase), a.point, 20 + a.finger);
            }
            eng::SceneManager::instance().drawFrame(kFrame);
        }
        EXPECT_EQ(lifts, 1);
        EXPECT_EQ(others, 0);
        EXPECT_FALSE(pilot.steering());
        EXPECT_EQ(model()->getGameLayer(), battle) << "the end panel was left";

        eng::SceneManager::instance().end();
        DataModel::purgeSharedDataModel();
        app_.reset();
    }
}

TEST_F(AutopilotGameTest, TheDemoStartsAfterThirtyUntouchedSecondsOfTheMainMenu) {
    launch();
    DemoMode demo;
    idle(demo, 29.5f);
    EXPECT_FALSE(demo.running());
    EXPECT_FALSE(demo.playerTouched());  // a touch on the menu starts the count again
    idle(demo, 29.5f);
    EXPECT_FALSE(demo.running());
    idle(demo, 0.6f);
    ASSERT_TRUE(demo.running());
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), DemoMode::kFirstMission);
    idle(demo, 2.5f);
    ASSERT_TRUE(top<GameScene>());
    EXPECT_TRUE(model()->demoBattle);
    EXPECT_EQ(model()->getGameDifficulty(), "easy");

    // Any touch of the player's goes back to the menu.
    EXPECT_TRUE(demo.playerTouched());
    EXPECT_FALSE(demo.running());
    EXPECT_FALSE(model()->demoBattle);
    idle(demo, 2.5f);
    EXPECT_TRUE(top<MainMenuScene>()) << (top<LoadingScene>() ? "loading" : top<GameScene>() ? "battle" : "other");
    // The next demo takes the next mission.
    for (int i = 0; i < 40 * 60 && !demo.running(); ++i) idle(demo, kFrame);
    ASSERT_TRUE(top<LoadingScene>());
    EXPECT_EQ(top<LoadingScene>()->getGameMission(), DemoMode::kFirstMission + 1);
}

TEST_F(AutopilotGameTest, TheDemoWaitsWhileTheMenuAsksAQuestion) {
    storeSavedGame(3, "normal");
    launch();
    ASSERT_TRUE(top<MainMenuScene>());
    DemoMode demo;
    idle(demo, DemoMode::kIdleSeconds + 5);
    EXPECT_FALSE(demo.running());
    EXPECT_EQ(demo.idleSeconds(), 0);
}

TEST_F(AutopilotGameTest, ADemoLeavesTheSavedGameUnlocksAndHighScoresAsTheyWere) {
    // clang-format off
    struct Case { const char* name; bool played; };
    // clang-format on
    // Left alone the demo's craft is lost three times (game over, which would enter a high
    // score); played by the autopilot the mission is completed (which would unlock the next
    // one and pass check points).
    const Case cases[] = {{"game over", false}, {"mission complete", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeSavedGame(3, "normal");
        store().setIntegerForKey(DataModel::highScoreKey("easy", 1), 50);
        store().flush();
        DataModel::purgeSharedDataModel();
        launch();
        ASSERT_TRUE(top<ConfirmLayer>() || top<MainMenuScene>());
        for (eng::Node* child : top<MainMenuScene>()->getChildren())
            if (auto* question = dynamic_cast<ConfirmLayer*>(child)) tapItem(question->getNoItem());
        run(0.2f);
        const std::string before = settingsFile();
        const int lives = model()->getFighterLife(), checkPointScore = model()->checkPointTotalScore;

        DemoMode demo;
        idle(demo, DemoMode::kIdleSeconds + 2.5f);
        ASSERT_TRUE(top<GameScene>());
        BattleView view;
        Autopilot pilot;
        GameScene* battle = model()->getGameLayer();
        for (int i = 0; i < 400 * 60 && demo.running(); ++i) {
            demo.update(kFrame);
            if (!demo.running()) break;
            if (c.played) playFrame(view, pilot);
            else eng::SceneManager::instance().drawFrame(kFrame);
            if (battle && battle->battleEnd() != GameScene::BattleEnd::None) {
                EXPECT_EQ(battle->battleEnd(),
                          c.played ? GameScene::BattleEnd::MissionComplete : GameScene::BattleEnd::GameOver);
                battle = nullptr;
            }
        }
        ASSERT_FALSE(demo.running()) << "the demo did not come back by itself";
        idle(demo, 2.5f);
        EXPECT_TRUE(top<MainMenuScene>());

        EXPECT_EQ(settingsFile(), before);
        EXPECT_EQ(model()->gameMission, 3);
        EXPECT_EQ(model()->getCheckPointGameDifficulty(), "normal");
        EXPECT_EQ(model()->checkPointTotalScore, checkPointScore);
        EXPECT_EQ(model()->getFighterLife(), lives);
        // Closing the window now saves the player's own game, not the demo's.
        model()->saveData();
        EXPECT_EQ(store().getIntegerForKey("gameMission", 0), 3);
        EXPECT_EQ(store().getStringForKey("gameDifficulty", ""), "normal");
        EXPECT_EQ(store().getIntegerForKey("checkPointTotalScore", 0), 4321);
        EXPECT_EQ(store().getIntegerForKey(DataModel::continueKey("easy"), 0), 0);
        EXPECT_EQ(store().getIntegerForKey(DataModel::highScoreKey("easy", 1), 0), 50);
        EXPECT_EQ(store().getIntegerForKey(DataModel::highScoreKey("easy", 2), 0), 0);

        eng::SceneManager::instance().end();
        DataModel::purgeSharedDataModel();
        app_.reset();
    }
}

}  // namespace
