/*
 * Sets up the screen geometry at launch and handles the trip to the background and back. The
 * launch hook checks the assets, picks a design area from the frame's shape, loads the settings
 * and then runs the main menu. Points written for the whole design area go through
 * pointRelativeOnScreen, which shifts them in from edges that the no-border scaling cuts off. The
 * two background hooks share musicWasPlaying, so only music paused here is resumed. The desktop
 * and quit flags belong to the process, not to an instance.
 */
#include "app/GameApp.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/AssetCheck.h"
#include "app/BattleEntry.h"
#include "app/DataModel.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Scene.h"

#include "menus/MainMenuScene.h"

const char* const gameFonts[3] = {"HoeflerText-Black.ttf", "HoeflerText.ttf", "ArialRoundedMT-Bold.ttf"};

namespace {

GameApp* sharedApp = nullptr;
bool desktopShell = false;
bool quitRequested = false;

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;
constexpr float kTallDesignHeight = 1136;
// Beyond this the extra height would only hold empty floor.
constexpr float kMaxDesignRatio = 2.5f;

}  // namespace

// Only the fraction is scaled and rounded, then added back to the whole part: 1.775 with one digit
// gives 1 + 0.1 * round(7.75) = 1.8.
double showDecimals(const double& value, const int& digits) {
    // Casting a NaN, an infinity or a value beyond the range of long long is undefined, so these
    // come back unchanged.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18) return value;
    const double whole = static_cast<double>(static_cast<long long>(value));
    const float scale = std::pow(10.0f, static_cast<float>(digits));
    // Extreme digit counts make the power overflow to infinity or sink to zero, and neither can be
    // divided by.
    if (!std::isfinite(scale) || scale == 0) return value;
    return whole + (1.0 / scale) * std::round((value - whole) * scale);
}

GameApp::GameApp() = default;

GameApp::~GameApp() {
    // Destroying an instance that never finished launching leaves the registered one in place.
    if (sharedApp == this) sharedApp = nullptr;
}

GameApp* GameApp::sharedGameApp() { return sharedApp; }

void GameApp::setDesktop(bool desktop) { desktopShell = desktop; }
bool GameApp::isDesktop() { return desktopShell; }
void GameApp::requestQuit() { quitRequested = true; }
bool GameApp::isQuitRequested() { return quitRequested; }

eng::Size GameApp::designResolutionForFrame(const eng::Size& frame) {
    const float ratio = frame.height / frame.width;
    const double rounded = showDecimals(static_cast<double>(ratio), 1);
    if (rounded == 1.8) return eng::Size(kDesignWidth, kTallDesignHeight);
    // Taller still (20:9 phones): the design area grows to the screen's shape, so the full
    // width stays visible instead of a third of it being cropped away.
    if (rounded > 1.8 && std::isfinite(ratio))
        return eng::Size(kDesignWidth, std::round(kDesignWidth * std::fmin(ratio, kMaxDesignRatio)));
    // Wider frames end here, and so do NaN and infinite ratios from a frame of zero width.
    return eng::Size(kDesignWidth, kDesignHeight);
}

eng::Vec2 GameApp::pointRelativeOnScreen(RelativeType type, const eng::Vec2& p) {
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    // A letterboxed frame shows the whole design area: every corner is where it was written.
    if (scenes.isLetterboxing()) return p;
    return pointRelative(type, p, scenes.getFrameSize(), scenes.getWinSize());
}

eng::Vec2 GameApp::pointRelative(RelativeType type, const eng::Vec2& p, const eng::Size& frame,
                                 const eng::Size& window) {
    // No-border scaling uses the larger of the two ratios, so the other axis is cropped. A 768 x
    // 1024 frame over 640 x 960 has rx 1.2 and ry 1.07, and my is (1152 - 1024) * 0.5 / 1.2, about
    // 53 points: a top corner's y of 900 becomes 847.
    const float rx = frame.width / window.width;
    const float ry = frame.height / window.height;
    // Half of what the no-border scaling cuts away, in design points.
    const float my = static_cast<float>(static_cast<double>(rx * window.height - frame.height) * 0.5 / rx);
    const float mx = static_cast<float>(static_cast<double>(ry * window.width - frame.width) * 0.5 / ry);
    if (rx == ry || type < RelativeBottomLeft || type > RelativeBottomRight) return p;
    if (rx > ry) {
        const bool top = type == RelativeTopLeft || type == RelativeTopRight;
        return eng::Vec2(p.x, top ? p.y - my : p.y + my);
    }
    // The frame is narrower than the design area, so the sides are cropped and x moves inwards
    // instead.
    if (rx < ry) {
        const bool left = type == RelativeBottomLeft || type == RelativeTopLeft;
        return eng::Vec2(left ? p.x + mx : p.x - mx, p.y);
    }
    return p;  // NaN ratios of a zero-sized frame
}

eng::Vec2 GameApp::getPointRelative(RelativeType type, const eng::Vec2& p) const {
    return pointRelativeOnScreen(type, p);
}

bool GameApp::applicationDidFinishLaunching() {
    std::string problem;
    if (!AssetCheck::essentialAssetsPresent(problem)) {
        std::fprintf(stderr, "zorvanth: %s\n", problem.c_str());
        return false;
    }
    sharedApp = this;
    resumePromptPending = true;

    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setAnimationInterval(1.0 / 60.0);

    const eng::Size frame = scenes.getFrameSize();
    const eng::Size design = designResolutionForFrame(frame);
    scenes.setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::NoBorder);
    // Read after the design resolution is set, since the scale ratio depends on the resulting
    // window size.
    const eng::Size window = scenes.getWinSize();
    screenScaleRatio = std::fmax(frame.width / window.width, frame.height / window.height);

    DataModel::sharedDataModel();  // settings are loaded before the first screen reads them
    scenes.runWithScene(MainMenuScene::scene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    // Cleared first, so a flag left from an earlier trip cannot start music that was silent this
    // time.
    musicWasPlaying = false;
    if (audio.isBackgroundMusicPlaying()) {
        musicWasPlaying = true;
        audio.pauseBackgroundMusic();
    }
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.stopAnimation();
    scenes.pause();
    // A phone may end a background app without further notice, so progress is saved now.
    DataModel::sharedDataModel()->saveData();
}

void GameApp::applicationWillEnterForeground() {
    if (musicWasPlaying) eng::AudioPlayer::instance().resumeBackgroundMusic();
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.startAnimation();
    scenes.resume();
    // Play never continues by itself after a return: the battle opens its pause overlay.
    battle_entry::pauseRunningBattle();
}
