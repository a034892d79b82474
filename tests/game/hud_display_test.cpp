// The battle display: layout, labels, the health bar, the bomb button and pausing.
#include <climits>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "battle/GameHUD.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "projectile_battle_fixture.h"

using battle_test::BattleTest;
using eng::Color3B;
using eng::Vec2;

namespace {

// Puts a newly built display into the battle scene and registers it with the model, so a test can
// drive it either through the model's setters or by calling the display itself.
class HudTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        hud_ = GameHUD::create();
        ASSERT_TRUE(hud_);
        scene_->addChild(hud_.get(), 2);
        // Without this link the model's setters would have no display to update, and the label
        // checks that go through setFighterLife or setTotalScore would fail.
        model()->setGameHUDLayer(hud_.get());
        // Done last, so sounds recorded while the battle and the display were set up stay out of
        // the counts.
        eng::AudioPlayer::instance().clearRecordedEvents();
    }
    // Counts the recorded audio events of one kind since the last clear; the file played is
    // ignored.
    static int events(const char* what) {
        int n = 0;
        for (const auto& e : eng::AudioPlayer::instance().recordedEvents()) n += e.what == what ? 1 : 0;
        return n;
    }
    eng::RefPtr<GameHUD> hud_;
};

// Allows a hundredth of a point, because a crop of 160 / 3 has no exact float value.
void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-2) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-2) << "y";
}

}  // namespace

TEST_F(HudTest, HealthBarColourAndWidthFollowTheHealth) {
    // clang-format off
    struct Case { float f; Color3B bottom, top; float width; };
    // clang-format on
    const Color3B darkGreen(0, 100, 0), green(0, 255, 0), darkAmber(138, 90, 0), amber(230, 180, 0), darkRed(100, 0, 0),
        red(255, 0, 0);
    // The pairs sit on either side of each colour step: 0.6 is still green and 0.59 amber, 0.3
    // still amber and 0.29 red. The width is 200 times the health held within 0 to 1, so 0.59
    // gives 118, -0.5 gives 0 and 2.0 gives 200.
    const Case cases[] = {
        {0.6f, darkGreen, green, 120}, {0.59f, darkAmber, amber, 118}, {0.3f, darkAmber, amber, 60},
        {0.29f, darkRed, red, 58},     {-0.5f, darkRed, red, 0},       {2.0f, darkGreen, green, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        hud_->setHealthPercent(c.f);
        EXPECT_EQ(hud_->healthBar()->getStartColor(), c.bottom);
        EXPECT_EQ(hud_->healthBar()->getEndColor(), c.top);
        EXPECT_NEAR(hud_->healthBar()->getContentSize().width, c.width, 1e-3);
        EXPECT_FLOAT_EQ(hud_->healthBar()->getContentSize().height, 16);
        // The grey frame keeps its full size; the bar shrinks toward its left end.
        EXPECT_EQ(hud_->healthBar()->getParent()->getContentSize(), eng::Size(200, 16));
        EXPECT_EQ(hud_->healthBar()->getPosition(), Vec2(0, 0));
    }
}

TEST_F(HudTest, LabelsShowTheLiveStateAndTheBombButtonNeedsBombs) {
    EXPECT_EQ(hud_->lifeLabel()->getString(), "3 x");
    EXPECT_EQ(hud_->bombLabel()->getString(), "x 3");
    EXPECT_EQ(hud_->scoreLabel()->getString(), "SCORE : 0");
    EXPECT_TRUE(hud_->bombItem()->isEnabled());

    // Only the model is touched here; the labels must change without a call to the display.
    model()->setFighterLife(2);
    model()->setTotalScore(12345);
    EXPECT_EQ(hud_->lifeLabel()->getString(), "2 x");
    EXPECT_EQ(hud_->scoreLabel()->getString(), "SCORE : 12345");
    // The score saturates; the largest one still reads in full.
    model()->addToTotalScore(INT_MAX);
    // 12345 + 2147483647 does not fit an int, so a plain sum would overflow instead of stopping at
    // the maximum.
    EXPECT_EQ(hud_->scoreLabel()->getString(), "SCORE : 2147483647");
    // Called on the display directly: the number passed in sets the label and also decides whether
    // the button is enabled, in both directions.
    hud_->updateBomb(0);
    EXPECT_EQ(hud_->bombLabel()->getString(), "x 0");
    EXPECT_FALSE(hud_->bombItem()->isEnabled());
    hud_->updateBomb(1);
    EXPECT_TRUE(hud_->bombItem()->isEnabled());
}

TEST_F(HudTest, BombButtonSpendsABombOnlyWhenOneIsLeft) {
    model()->setFighterBomb(1);
    hud_->bombButtonTapped(hud_->bombItem());
    EXPECT_EQ(model()->getFighterBomb(), 0);
    EXPECT_EQ(hud_->bombLabel()->getString(), "x 0");
    EXPECT_FALSE(hud_->bombItem()->isEnabled());
    // Calling the handler directly goes past the disabled item, so this checks the handler's own
    // guard: the count stays at 0 and does not become -1.
    hud_->bombButtonTapped(hud_->bombItem());
    EXPECT_EQ(model()->getFighterBomb(), 0);
}

TEST_F(HudTest, ElementsSitAtTheirCornersOfTheVisibleScreen) {
    // clang-format off
    struct Case { const char* name; float frameW, frameH, cropY; };
    // clang-format on
    // 768 x 1024 shows the 640 x 960 design cropped by 53.33 points at top and bottom.
    const Case cases[] = {{"design aspect", 640, 960, 0}, {"taller design than frame", 768, 1024, 160.0f / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneManager::instance().setFrameSize(c.frameW, c.frameH);
        // NoBorder fills the frame with the larger of the two scales. For 768 x 1024 that is 768 /
        // 640 = 1.2, so 1024 / 1.2 = 853.33 of the 960 points are visible and (960 - 853.33) / 2 =
        // 53.33 are lost at each end.
        eng::SceneManager::instance().setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::NoBorder);
        // Built after the frame is set, so this covers the layout at creation; the next test
        // covers a display that already exists.
        eng::RefPtr<GameHUD> hud(GameHUD::create());
        // Elements at the top move down by the crop and those at the bottom move up. The score
        // label goes from 910 to 856.67, the bomb label from 77 to 130.33.
        const float top = -c.cropY, bottom = c.cropY;
        expectNear(hud->scoreLabel()->getPosition(), Vec2(16, kHeight - 50 + top));
        expectNear(hud->lifeLabel()->getPosition(), Vec2(kWidth - 300, kHeight - 50 + top));
        expectNear(hud->bombLabel()->getPosition(), Vec2(30, 77 + bottom));
        expectNear(hud->pauseItem()->getPosition(), Vec2(0, kHeight - 60 + top));
        expectNear(hud->bombItem()->getPosition(), Vec2(0, 100 + bottom));
        expectNear(hud->healthBar()->getParent()->getPosition(), Vec2(kWidth - 220, kHeight - 34 + top));
        EXPECT_EQ(hud->scoreLabel()->getDimensions(), eng::Size(300, 40));
        EXPECT_EQ(hud->lifeLabel()->getHorizontalAlignment(), eng::TextHAlignment::Right);
        EXPECT_EQ(hud->scoreLabel()->getColor(), Color3B(200, 200, 200));
    }
}

// Reshapes the window under the display made in SetUp, which has to move its elements without
// being rebuilt.
TEST_F(HudTest, ElementsFollowTheCornersWhenTheWindowChangesShape) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    // clang-format off
    struct Case { const char* name; float frameW, frameH; bool bars; float cropY; };
    // The middle case returns to no crop, so an offset that added up from one change to the next
    // would show. With bars the whole design stays visible, hence no crop in landscape; filling
    // 1280 x 720 instead would scale by 2 and leave only 360 points of height.
    const Case cases[] = {
        {"cropped top and bottom", 768, 1024, false, 160.0f / 3},
        {"back to the design aspect", 640, 960, false, 0},
        {"landscape desktop window with bars", 1280, 720, true, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenes.setLetterboxing(c.bars);
        scenes.setFrameSize(c.frameW, c.frameH);
        expectNear(hud_->pauseItem()->getPosition(), Vec2(0, kHeight - 60 - c.cropY));
        expectNear(hud_->bombItem()->getPosition(), Vec2(0, 100 + c.cropY));
        expectNear(hud_->scoreLabel()->getPosition(), Vec2(16, kHeight - 50 - c.cropY));
        expectNear(hud_->healthBar()->getParent()->getPosition(), Vec2(kWidth - 220, kHeight - 34 - c.cropY));
    }
    // The scene manager is shared by the whole process, so its shape is put back for the tests
    // that follow.
    scenes.setLetterboxing(false);
    scenes.setFrameSize(kWidth, kHeight);
}

TEST_F(HudTest, PauseButtonClicksAutomaticPauseIsSilentAndAnOpenOverlayOnlyPausesAgain) {
    // Switched on first, so that finding it off after the pause proves the pause did it.
    layer()->setTouchEnabled(true);
    hud_->pauseButtonTapped(hud_->pauseItem());
    EXPECT_TRUE(eng::SceneManager::instance().isPaused());
    EXPECT_EQ(soundsPlayed("Sounds/buttonClick.wav"), 1);
    EXPECT_EQ(events("pauseMusic"), 1);
    EXPECT_FALSE(layer()->isTouchEnabled());
    EXPECT_FALSE(hud_->menu()->isTouchEnabled());

    // Resumed as the overlay's resume button does it: call-back, scene manager, overlay gone.
    hud_->pauseLayerResume(nullptr);
    eng::SceneManager::instance().resume();
    // The overlay has to go before the next pause: while a child with this tag exists, a pause
    // plays no click and sends no pauseMusic, as the last block shows.
    hud_->removeChildByTag(GameHUD::kPauseOverlayTag);
    EXPECT_EQ(events("resumeMusic"), 1);
    EXPECT_TRUE(layer()->isTouchEnabled());
    EXPECT_TRUE(hud_->menu()->isTouchEnabled());

    hud_->schedulePause();
    EXPECT_FALSE(eng::SceneManager::instance().isPaused());  // not before the next frame
    runFrames(1);
    EXPECT_TRUE(eng::SceneManager::instance().isPaused());
    // The click count stays at 1 while pauseMusic rises to 2: the scheduled pause is a full pause
    // without the button's sound.
    EXPECT_EQ(soundsPlayed("Sounds/buttonClick.wav"), 1);
    EXPECT_EQ(events("pauseMusic"), 2);

    // Resumed first, so the paused state checked below can only come from the new tap.
    eng::SceneManager::instance().resume();
    // A bare node with the overlay's tag is enough to count as an open overlay.
    hud_->addChild(eng::Node::create(), GameHUD::kPauseOverlayZ, GameHUD::kPauseOverlayTag);
    hud_->pauseButtonTapped(hud_->pauseItem());
    EXPECT_TRUE(eng::SceneManager::instance().isPaused());
    EXPECT_EQ(soundsPlayed("Sounds/buttonClick.wav"), 1);
    EXPECT_EQ(events("pauseMusic"), 2);
}

TEST_F(HudTest, DisablingTheDisplayOnlyTurnsTheButtonsOff) {
    // Half health gives a bar of 100, a width that a reset to full or empty would visibly change.
    hud_->setHealthPercent(0.5f);
    hud_->disableButtons(true);
    EXPECT_FALSE(hud_->bombItem()->isEnabled());
    EXPECT_FALSE(hud_->pauseItem()->isEnabled());
    EXPECT_EQ(hud_->scoreLabel()->getString(), "SCORE : 0");
    EXPECT_EQ(hud_->bombLabel()->getString(), "x 3");
    EXPECT_FLOAT_EQ(hud_->healthBar()->getContentSize().width, 100);
    hud_->disableButtons(false);
    EXPECT_TRUE(hud_->pauseItem()->isEnabled());
}

// With the game's counter font: the buttons and counters share one texture, so the display
// is three calls (that texture, the craft's icon, the health bar), and a new score neither
// renders nor allocates.
TEST_F(HudTest, ButtonsAndCountersDrawInOneCallAndAScoreChangeAllocatesNothing) {
    const char* assets = std::getenv("ZORVANTH_ASSETS");
    if (!assets) GTEST_SKIP() << "no asset folder given";
    const std::string font = std::string(assets) + "/fonts/Comfortaa-Bold.ttf";
    // Copies the font into the test's own asset root, where the alias below can find it; if the
    // copy fails the test is skipped, not failed.
    if (std::system(("mkdir -p " + root_ + "/fonts && cp " + font + " " + root_ + "/fonts/").c_str()) != 0)
        GTEST_SKIP() << "game font not in the assets";
    eng::FileUtils::instance().addAlias(gameFonts[2], "fonts/Comfortaa-Bold.ttf");
    // The display from SetUp was built before the alias existed, so it is replaced by one whose
    // labels can load the real font.
    scene_->removeChild(hud_.get());
    hud_ = GameHUD::create();
    ASSERT_TRUE(hud_ && hud_->scoreLabel()->hasFont());
    // A scene holding nothing but the display, so the draw calls counted are its own.
    eng::RefPtr<eng::Scene> alone = eng::Scene::create();
    alone->addChild(hud_.get());
    auto drawHud = [&] {
        renderer_.beginFrame();
        alone->visit(renderer_, eng::AffineTransform::identity());
        renderer_.endFrame();
    };
    drawHud();
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 3u);

    // One change is drawn before counting starts, so work done only the first time is not charged
    // to later changes.
    hud_->updateScore(1);
    drawHud();
    {
        zvtest::AllocationScope scope;
        // The scores run from one digit to the longest, ten. The remainders vary the other
        // counters too: INT_MAX gives 7 lives and 1 bomb, and the final 0 gives 0 bombs, so the
        // disabled button is drawn as well.
        for (int score : {10, 12345, 987654321, INT_MAX, 0}) {
            hud_->updateScore(score);
            hud_->updateLife(score % 10);
            hud_->updateBomb(score % 7);
            drawHud();
        }
        EXPECT_EQ(scope.count(), 0u);
    }
    EXPECT_EQ(hud_->scoreLabel()->getString(), "SCORE : 0");
    EXPECT_EQ(renderer_.drawCallsLastFrame(), 3u);
    // The alias lives in the shared FileUtils and would otherwise carry over into later tests.
    eng::FileUtils::instance().removeAlias(gameFonts[2]);
}
