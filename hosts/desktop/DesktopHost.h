#pragma once
// The game in an SDL2 window with an OpenGL ES 2.0 context. The mouse is one finger; the
// touchscreen's fingers are touches; keys and game controllers steer through a virtual finger
// and press the game's buttons. Minimising sends the game to the background and back; losing
// the focus pauses a battle; closing the window saves (through the background hook) and quits.
#include <SDL.h>

#include <memory>
#include <vector>

#include "autopilot/DemoMode.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/scene/MenuFocus.h"
#include "hosts/common/AutopilotDriver.h"
#include "hosts/common/BattleRecording.h"
#include "hosts/common/FingerIds.h"
#include "hosts/common/GameCommands.h"
#include "hosts/common/HostRunner.h"
#include "hosts/common/ReplayPlayer.h"
#include "hosts/common/VirtualFinger.h"
#include "hosts/desktop/DesktopControls.h"
#include "hosts/desktop/TouchLogger.h"

struct HostOptions;
struct Replay;

class DesktopHost {
public:
    // `replay`: a replay to show in place of the player's own input (null: play). The exit
    // status: 0, or 1 when the window, the game or a record could not be made.
    int run(const HostOptions& options, const Replay* replay);

private:
    // Start-up, in order.
    bool openDisplay();
    bool openWindow(const HostOptions& options);
    void startEngine();
    bool startGame(const HostOptions& options, const Replay* replay);
    void watchReplay(const Replay* replay);
    void openTouchLog(const HostOptions& options);
    int finish(int status);

    // The frame loop and its steps.
    void runLoop();
    void takeEvents();
    void answerFactsRequest();
    bool drawing() const;
    float takeFrameTime();
    void runFrame(float dt);
    void playReplayFrame(float dt);
    void present();
    void keepFrameInterval();

    void handleEvent(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleWheel(const SDL_MouseWheelEvent& e);
    void handleMouse(const SDL_Event& e);
    void handleFinger(const SDL_TouchFingerEvent& e);
    void handleControls(const SDL_Event& e);
    void handleCommand(ControlCommand command);
    void focusLost();
    void toggleFullscreen();
    void writeScreenshot();
    void applyPlayerOptions();
    void rumbleOnHits();
    void updateDrawableSize();
    void toPixels(int wx, int wy, float& px, float& py) const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    HostRunner runner_;
    BattleRecording records_;
    // A replay being watched: its own touches, scaled to this window; the mouse is ignored.
    std::unique_ptr<ReplayPlayer> player_;
    long framesAfterReplay_ = 0;
    std::unique_ptr<TouchLogger> logger_;
    DesktopControls controls_;
    VirtualFinger finger_;
    eng::MenuFocus focus_;
    std::vector<ControlCommand> commands_;
    bool fullscreen_ = false;
    bool watching_ = false;
    bool screenshotDue_ = false;
    unsigned optionsSeen_ = 0;
    float craftHp_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool minimized_ = false;
    // The main menu's demo; the touch that ends it, and the rest of that touch, stay out of the game.
    DemoMode demo_;
    std::unique_ptr<AutopilotDriver> autopilot_;  // --autopilot: plays every battle
    std::unique_ptr<AutopilotDriver> demoPilot_;
    bool demoWasRunning_ = false;
    bool swallowMouse_ = false;
    FingerIds fingers_;
    // The frame clock: performance-counter ticks per second, the last frame's tick and when
    // the next frame is due (seconds).
    double ticks_ = 1;
    Uint64 last_ = 0;
    double nextFrame_ = 0;
};
