// Screen geometry at launch, placement relative to the visible corners, and the lifecycle.
#include <cmath>

#include "app/GameApp.h"
#include "app_env.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Scene.h"

namespace {

// Checks how a screen size becomes the design space and how the app reacts to leaving and
// regaining the foreground. The first two tests feed tables of sizes and points to functions that
// need no running app. The lifecycle tests build a GameApp, launch it, and read the effects from
// the scene manager, the audio player and the settings store. Those are shared by the whole
// process, so the fixture puts them back after each test.
TEST(AppGeometry, DesignResolutionFollowsTheRoundedAspect) {
    struct Case { float w, h, designHeight; };
    // The aspect, long side over width, is rounded to one decimal before the rule is chosen: 1280
    // / 800 = 1.6 gives 960, while 1280 / 720 = 1.78 becomes 1.8 and gives 1136. A fitted height
    // is 640 times the unrounded aspect, so 740 / 400 = 1.85 gives 1184.
    const Case cases[] = {
        {720, 1280, 1136}, {1080, 1920, 1136}, {480, 854, 1136}, {640, 1136, 1136},  // ~1.8
        {800, 1280, 960},  {480, 800, 960},    {768, 1024, 960}, {640, 960, 960},
        {400, 740, 1184},  // exactly 1.85 rounds to 1.9: taller than the rule, fitted
        {1080, 2400, 1422}, {720, 2000, 1600},  // 20:9 fitted; beyond 2.5 held at 2.5
        {400, 700, 1136},  // exactly 1.75 rounds to 1.8
        {1280, 720, 960},  // landscape
        {0, 0, 960},       // no surface yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const eng::Size design = GameApp::designResolutionForFrame(eng::Size(c.w, c.h));
        EXPECT_EQ(design.width, 640);
        EXPECT_EQ(design.height, c.designHeight);
    }
    EXPECT_EQ(showDecimals(1.77777, 1), 1.8);
    EXPECT_DOUBLE_EQ(showDecimals(-2.345, 2), -2.35);  // half away from zero
    EXPECT_DOUBLE_EQ(showDecimals(3.0, 0), 3.0);
    // Ten to the power 400 overflows a double and ten to the power -400 underflows to zero, so
    // scaling by either could not give 2.5 back.
    EXPECT_DOUBLE_EQ(showDecimals(2.5, 400), 2.5);  // no digits to round away
    EXPECT_DOUBLE_EQ(showDecimals(2.5, -400), 2.5);
}

TEST(AppGeometry, PointsStayAtTheirCornerOfACroppedScreen) {
    struct Case { eng::Size frame; RelativeType type; eng::Vec2 p; eng::Vec2 want; };
    // The design covers the frame, so the larger ratio is the scale: for 768 x 1024 that is
    // max(1.2, 1.067) = 1.2, which shows 1024 / 1.2 = 853.33 of the 960 points. The lost 106.67 is
    // split between both ends, and each point moves inward from its own corner.
    const Case cases[] = {
        // 768 x 1024 on 640 x 960: the height is cropped by 53.33 points at each end.
        {{768, 1024}, RelativeTopLeft, {16, 910}, {16, 910 - 53.3333f}},
        {{768, 1024}, RelativeBottomLeft, {0, 100}, {0, 153.3333f}},
        {{768, 1024}, RelativeTopRight, {600, 900}, {600, 846.6667f}},
        {{768, 1024}, RelativeBottomRight, {600, 10}, {600, 63.3333f}},
        // 720 x 1440 on 640 x 960: the width is cropped by 80 points at each side.
        {{720, 1440}, RelativeTopLeft, {16, 910}, {96, 910}},
        {{720, 1440}, RelativeBottomLeft, {16, 10}, {96, 10}},
        {{720, 1440}, RelativeTopRight, {600, 910}, {520, 910}},
        {{720, 1440}, RelativeBottomRight, {600, 10}, {520, 10}},
        // Same aspect as the design, or an unknown corner: unchanged.
        {{320, 480}, RelativeTopLeft, {16, 910}, {16, 910}},
        {{768, 1024}, static_cast<RelativeType>(7), {16, 910}, {16, 910}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " type " << c.type);
        const eng::Vec2 got = GameApp::pointRelative(c.type, c.p, c.frame, eng::Size(640, 960));
        EXPECT_NEAR(got.x, c.want.x, 1e-3);
        EXPECT_NEAR(got.y, c.want.y, 1e-3);
    }
}

class AppLifecycleTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The launch checks the game's own files first.
        eng::FileUtils::instance().setAssetRoot(ZV_DEFAULT_ASSET_ROOT);
    }
    // The app goes first, while the managers it used are still as it left them. A test that fails
    // halfway may leave the scenes paused or the animation stopped, and the next test would
    // inherit that.
    void TearDown() override {
        app_.reset();
        eng::SceneManager::instance().end();
        eng::SceneManager::instance().resume();
        eng::SceneManager::instance().startAnimation();
        eng::AudioPlayer::instance().stopBackgroundMusic();
        GameStateTest::TearDown();
    }
    std::unique_ptr<GameApp> app_;
};

TEST_F(AppLifecycleTest, LaunchFixesTheGeometryAndShowsTheFirstScene) {
    EXPECT_EQ(GameApp::sharedGameApp(), nullptr);
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setFrameSize(768, 1024);
    app_ = std::make_unique<GameApp>();
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    EXPECT_EQ(GameApp::sharedGameApp(), app_.get());
    EXPECT_EQ(scenes.getWinSize(), eng::Size(640, 960));
    EXPECT_FLOAT_EQ(app_->getScreenScaleRatio(), 1.2f);
    EXPECT_NEAR(scenes.getAnimationInterval(), 1.0 / 60.0, 1e-12);
    scenes.drawFrame(1.0f / 60);
    EXPECT_NE(scenes.getRunningScene(), nullptr);
    const eng::Vec2 p = app_->getPointRelative(RelativeBottomLeft, eng::Vec2(0, 100));
    EXPECT_NEAR(p.y, 153.3333f, 1e-3);

    // The first app must be gone before the second is made, and the shared pointer has to be
    // cleared with it.
    app_.reset();
    EXPECT_EQ(GameApp::sharedGameApp(), nullptr);

    scenes.setFrameSize(720, 1280);
    app_ = std::make_unique<GameApp>();
    app_->applicationDidFinishLaunching();
    EXPECT_EQ(scenes.getWinSize(), eng::Size(640, 1136));
    // The height decides here: 1280 / 1136 = 1.127 is larger than 720 / 640 = 1.125.
    EXPECT_NEAR(app_->getScreenScaleRatio(), 1.127f, 1e-3);
}

TEST_F(AppLifecycleTest, BackgroundSavesAndPausesForegroundResumesWhatWasPlaying) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    app_ = std::make_unique<GameApp>();
    ASSERT_TRUE(app_->applicationDidFinishLaunching());

    struct Case { bool musicPlaying; bool resumedAfter; };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.musicPlaying);
        audio.playBackgroundMusic("Sounds/menu.mp3", true);
        if (!c.musicPlaying) audio.pauseBackgroundMusic();  // behind the pause overlay
        model()->checkPointPosition = 3000;
        // With the file gone, the reload below can find 3000 only if entering the background wrote
        // it, also in the second round, where the value has not changed.
        std::filesystem::remove(store().getFilePath());

        app_->applicationDidEnterBackground();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_TRUE(scenes.isPaused());
        EXPECT_FALSE(scenes.isAnimating());
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("checkPointPosition"), 3000);  // written to disk

        app_->applicationWillEnterForeground();
        // Music the player had already paused must stay silent, so the app has to remember whether
        // it was the one that stopped it.
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.resumedAfter);
        EXPECT_FALSE(scenes.isPaused());
        EXPECT_TRUE(scenes.isAnimating());
        EXPECT_EQ(model()->getGameHUDLayer(), nullptr);  // outside a battle nothing is scheduled
    }
}

}  // namespace
