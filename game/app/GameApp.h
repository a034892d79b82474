#pragma once
// The application object: screen geometry at launch, the first scene, and what happens when
// the phone sends the game to the background and back.
#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

// Any int may arrive from a caller; only 0 to 3 name a corner.
enum RelativeType : int {
    RelativeBottomLeft = 0,
    RelativeTopLeft = 1,
    RelativeTopRight = 2,
    RelativeBottomRight = 3,
};

// Font files of the game's labels, by index.
extern const char* const gameFonts[3];

// value rounded to `digits` decimals, half away from zero.
double showDecimals(const double& value, const int& digits);

class GameApp : public eng::Application {
public:
    GameApp();
    ~GameApp() override;
    // The running instance, or null before launch.
    static GameApp* sharedGameApp();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    float getScreenScaleRatio() const { return screenScaleRatio; }
    // p written as if the whole design area were visible, kept at the same distance from the
    // named corner of the part of the screen that is actually shown.
    eng::Vec2 getPointRelative(RelativeType type, const eng::Vec2& p) const;

    // 640 x 1136 for frames whose height / width rounds to 1.8, 640 wide and as tall as the
    // frame's shape for taller ones (up to 2.5), else 640 x 960.
    static eng::Size designResolutionForFrame(const eng::Size& frame);
    // getPointRelative for a given frame (pixels) and window (design points).
    static eng::Vec2 pointRelative(RelativeType type, const eng::Vec2& p, const eng::Size& frame,
                                   const eng::Size& window);
    // pointRelative for the running scene manager's frame, window and bars.
    static eng::Vec2 pointRelativeOnScreen(RelativeType type, const eng::Vec2& p);

    // Desktop shell: the main menu offers QUIT in place of MORE APPS. Set by the host before launch.
    static void setDesktop(bool desktop);
    static bool isDesktop();
    // The player chose to quit; the host ends the run at its next frame.
    static void requestQuit();
    static bool isQuitRequested();

    bool musicWasPlaying = false;
    float screenScaleRatio = 1;
    // The main menu offers to continue a saved game once per launch, while this is set.
    bool resumePromptPending = false;
};
