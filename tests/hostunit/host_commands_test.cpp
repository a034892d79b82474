// Keys and buttons reaching the game: the virtual finger steering the craft by the touch rules,
// pause, bomb and back in the battle, back and quit in the menus, scrolling the help page.
#include <cmath>

#include "battle/ConfirmLayer.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host_game_fixture.h"
#include "hosts/common/GameCommands.h"
#include "hosts/common/VirtualFinger.h"
#include "menus/HelpScene.h"
#include "player/Fighter.h"

using host_test::HostGame;

namespace {

class HostCommands : public HostGame {
protected:
    // Holds `direction` for n frames; returns how far the finger went.
    float hold(eng::Vec2 direction, int n, bool slow = false) {
        const eng::Vec2 from = finger_.position();
        for (int i = 0; i < n; ++i) {
            finger_.steer(*runner_, direction, slow, 1.0f / 60);
            frames(1);
        }
        const eng::Vec2 d = finger_.position() - from;
        return std::sqrt(d.x * d.x + d.y * d.y);
    }
    VirtualFinger finger_;
};

}  // namespace

TEST_F(HostCommands, TheVirtualFingerGoesDownUnderTheCraftAndMovesAtFingerSpeed) {
    battle();
    eng::Vec2 craft;
    ASSERT_TRUE(craftPosition(craft));
    finger_.steer(*runner_, eng::Vec2(0.001f, 0), false, 1.0f / 60);  // inside the dead zone
    EXPECT_FALSE(finger_.isDown());

    finger_.steer(*runner_, eng::Vec2(1, 0), false, 0);
    ASSERT_TRUE(finger_.isDown());
    EXPECT_EQ(finger_.position(), eng::Vec2(craft.x, craft.y - VirtualFinger::kCraftAboveFinger));

    // clang-format off
    struct Case { const char* name; eng::Vec2 direction; bool slow; float speed; };
    const Case cases[] = {
        {"right", eng::Vec2(1, 0), false, VirtualFinger::kSpeed},
        {"diagonal no faster", eng::Vec2(-1, 1), false, VirtualFinger::kSpeed},
        {"slow", eng::Vec2(0, 1), true, VirtualFinger::kSlowSpeed},
        {"half a stick", eng::Vec2(0, -0.5f), false, VirtualFinger::kSpeed / 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(hold(c.direction, 12, c.slow), c.speed * 12 / 60, 0.5f);
    }
    // The craft followed through the ordinary touch path.
    hold(eng::Vec2(1, 0), 20);
    frames(30);
    EXPECT_GT(model()->getFighter()->getPositionX(), craft.x + 60);

    // Far past the edge the finger stays where the craft can still follow it.
    hold(eng::Vec2(1, 0), 120);
    EXPECT_LE(finger_.position().x, 640);
    finger_.steer(*runner_, eng::Vec2(), false, 1.0f / 60);
    EXPECT_FALSE(finger_.isDown());
}

TEST_F(HostCommands, PauseBombAndBackActOnlyWhereTheyApply) {
    battle();
    const int bombs = model()->getFighterBomb();
    ASSERT_TRUE(battleInPlay());
    EXPECT_TRUE(dropBomb());
    EXPECT_EQ(model()->getFighterBomb(), bombs - 1);

    hold(eng::Vec2(1, 0), 3);
    EXPECT_TRUE(goBack());  // Escape in a battle pauses it
    EXPECT_TRUE(battlePauseMenuUp());
    EXPECT_FALSE(battleInPlay());
    EXPECT_FALSE(dropBomb());  // behind the pause menu nothing is spent
    EXPECT_EQ(model()->getFighterBomb(), bombs - 1);
    finger_.steer(*runner_, eng::Vec2(1, 0), false, 1.0f / 60);
    EXPECT_FALSE(finger_.isDown());  // the finger lifts when play stops
    EXPECT_FALSE(pauseBattle());     // already paused: one pause menu only
    EXPECT_TRUE(toggleBattlePause());
    frames(2);
    EXPECT_TRUE(battleInPlay());
    EXPECT_FALSE(eng::SceneManager::instance().isPaused());

    // The window loses the focus: paused; then the battle ends and nothing opens over it.
    EXPECT_TRUE(pauseBattle());
    EXPECT_TRUE(toggleBattlePause());
    model()->getGameLayer()->showGameOver();
    frames(2);
    EXPECT_FALSE(pauseBattle());
    EXPECT_FALSE(toggleBattlePause());
    EXPECT_FALSE(battlePauseMenuUp());
}

TEST_F(HostCommands, EscapeOnTheDesktopsMainMenuAsksBeforeQuitting) {
    eng::Vec2 none;
    EXPECT_FALSE(craftPosition(none));  // no battle: no craft to steer
    EXPECT_FALSE(goBack());             // the phone's main menu has nothing to go back to
    GameApp::setDesktop(true);
    eng::Node* menu = eng::SceneManager::instance().getRunningScene()->getChildren().front();
    auto question = [menu]() -> ConfirmLayer* {
        for (eng::Node* child : menu->getChildren())
            if (auto* q = dynamic_cast<ConfirmLayer*>(child)) return q;
        return nullptr;
    };
    EXPECT_TRUE(goBack());
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->getLabel()->getString(), "QUIT ZORVANTH?");
    EXPECT_TRUE(goBack());  // Escape again answers no
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(quitRequested());
    EXPECT_TRUE(goBack());
    question()->onYes(nullptr);
    EXPECT_TRUE(quitRequested());
}

TEST_F(HostCommands, TheHelpPageScrollsWithinItsEndsAndNothingElseDoes) {
    float shown = -1;
    EXPECT_FALSE(scrollPage(100));  // the main menu has no page to scroll
    EXPECT_FALSE(pageOffset(shown));
    eng::SceneManager::instance().pushScene(HelpScene::scene());
    frames(5);
    auto* help = dynamic_cast<HelpScene*>(eng::SceneManager::instance().getRunningScene()->getChildren().front());
    ASSERT_NE(help, nullptr);
    auto offset = [help] { return help->contentLayer->getPositionY(); };
    ASSERT_EQ(offset(), 0);

    // A glide under way stops: the page stays where the wheel put it.
    help->velocity = 30;
    EXPECT_TRUE(scrollPage(200));
    frames(20);
    EXPECT_FLOAT_EQ(offset(), 200);
    EXPECT_TRUE(scrollPage(-80));
    EXPECT_FLOAT_EQ(offset(), 120);
    EXPECT_TRUE(scrollPage(-1000));
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_TRUE(scrollPage(100000));
    EXPECT_FLOAT_EQ(offset(), help->maxOffset());
    EXPECT_TRUE(pageOffset(shown));
    EXPECT_FLOAT_EQ(shown, help->maxOffset());
}
