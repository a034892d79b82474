// The game in an SDL2 window with an OpenGL ES 2.0 context. The mouse is one finger; the
// touchscreen's fingers are touches; keys and game controllers steer through a virtual finger
// and press the game's buttons. Minimising sends the game to the background and back; losing
// the focus pauses a battle; closing the window saves (through the background hook) and quits.
#include <SDL.h>

#include <csignal>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "app/PlayerOptions.h"
#include "autopilot/DemoMode.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/Scene.h"
#include "hosts/common/AutopilotDriver.h"
#include "hosts/common/BattleRecording.h"
#include "hosts/common/GameCommands.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostFacts.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/common/ReplayPlayer.h"
#include "hosts/common/VirtualFinger.h"
#include "hosts/desktop/DesktopControls.h"
#include "hosts/desktop/DesktopWindow.h"
#include "menus/PlayerNote.h"
#include "player/Fighter.h"

namespace {

constexpr int kDefaultWidth = 640, kDefaultHeight = 960;
constexpr int kMouseTouchId = 0;
// Design points the help page moves per wheel notch or arrow key.
constexpr float kWheelStepPoints = 80;
constexpr float kKeyScrollPoints = 120;
// A long stall (a dragged window, a debugger) counts as this much game time at most.
constexpr double kMaxFrameTime = 0.1;
constexpr long kFramesShownAfterReplay = 180;

// SIGUSR1 asks for the facts line now, so tests can watch a running game from outside.
volatile std::sig_atomic_t g_factsAsked = 0;
void askForFacts(int) { g_factsAsked = 1; }

// Writes the design point of every touch that begins: sees each touch first and never claims it.
class TouchLogger : public eng::TargetedTouchDelegate {
public:
    explicit TouchLogger(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
    ~TouchLogger() override {
        if (file_) std::fclose(file_);
    }
    bool isOpen() const { return file_ != nullptr; }
    bool touchBegan(eng::Touch* touch) override {
        eng::Vec2 p = touch->getLocation();
        eng::Vec2 v = touch->getLocationInView();
        std::fprintf(file_, "touch id=%d design=%.2f,%.2f pixels=%.1f,%.1f\n", touch->getId(), p.x, p.y, v.x, v.y);
        std::fflush(file_);
        return false;
    }

private:
    FILE* file_;
};

// Window size: as asked, else as the player left it, else the default; shrunk (keeping its
// shape) to fit the usable screen.
void chooseWindowSize(const HostOptions& options, int& w, int& h) {
    w = kDefaultWidth;
    h = kDefaultHeight;
    if (options.width > 0) {
        w = options.width;
        h = options.height;
    } else {
        rememberedWindowSize(w, h);
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    fitWindowToScreen(w, h, usable.w, usable.h);
}

// SDL falls back to drivers that draw nowhere (offscreen, dummy) when no display answers; a
// player would see nothing at all. Those run only when asked for by name.
bool showsOnAScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const bool invisible = !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !invisible || (asked && !std::strcmp(asked, driver));
}

class DesktopHost {
public:
    // `replay`: a replay to show in place of the player's own input (null: play).
    int run(const HostOptions& options, const Replay* replay);

private:
    void handleEvent(const SDL_Event& e);
    void handleCommand(ControlCommand command);
    void focusLost();
    void toggleFullscreen();
    void writeScreenshot();
    void applyPlayerOptions();
    void rumbleOnHits();
    void updateDrawableSize();
    void toPixels(int wx, int wy, float& px, float& py) const;
    int touchIdFor(SDL_FingerID finger, bool create);
    void releaseTouchId(SDL_FingerID finger);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    HostRunner runner_;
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
    static constexpr int kMaxFingers = 10;
    SDL_FingerID fingers_[kMaxFingers] = {};
    bool fingerUsed_[kMaxFingers] = {};
};

void DesktopHost::updateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) return;
    device_->setDefaultTargetSize(drawableW_, drawableH_);
    runner_.resize(drawableW_, drawableH_);
}

void DesktopHost::toPixels(int wx, int wy, float& px, float& py) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    px = wx * (drawableW_ / float(std::max(ww, 1)));
    py = wy * (drawableH_ / float(std::max(wh, 1)));
}

// Finger ids are 64-bit and arbitrary; the game sees small numbers (the mouse is 0).
int DesktopHost::touchIdFor(SDL_FingerID finger, bool create) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return i + 1;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i + 1;
        }
    }
    return -1;
}

void DesktopHost::releaseTouchId(SDL_FingerID finger) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) fingerUsed_[i] = false;
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateDrawableSize();
            if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))
                rememberWindowSize(e.window.data1, e.window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            demo_.stop();
            runner_.enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimized_) {
                minimized_ = false;
                runner_.enterForeground();
            }
            break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Turned towards the player (y < 0) the page moves on, wherever the pointer rests.
        if (mouseDown_ || watching_) break;
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        scrollPage(-notches * kWheelStepPoints);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        // Touchscreens also send mouse events; their fingers arrive below.
        Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
        if (which == SDL_TOUCH_MOUSEID) break;
        focus_.clear();
        int id = kMouseTouchId;
        float x, y;
        if (e.type == SDL_MOUSEMOTION) {
            if (!mouseDown_) break;
            toPixels(e.motion.x, e.motion.y, x, y);
            runner_.touchesMove(1, &id, &x, &y);
        } else if (e.button.button == SDL_BUTTON_LEFT) {
            toPixels(e.button.x, e.button.y, x, y);
            if (swallowMouse_) {
                if (e.type == SDL_MOUSEBUTTONUP) swallowMouse_ = false;
            } else if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_ && demo_.playerTouched()) {
                swallowMouse_ = true;
            } else if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
                mouseDown_ = true;
                runner_.touchesBegin(1, &id, &x, &y);
            } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
                mouseDown_ = false;
                runner_.touchesEnd(1, &id, &x, &y);
            }
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates are normalised to the window.
        float x = e.tfinger.x * drawableW_, y = e.tfinger.y * drawableH_;
        // A finger that ends the demo gets no id, so its moves and lift go nowhere.
        if (e.type == SDL_FINGERDOWN && demo_.playerTouched()) break;
        int id = touchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) runner_.touchesBegin(1, &id, &x, &y);
        else if (e.type == SDL_FINGERMOTION) runner_.touchesMove(1, &id, &x, &y);
        else {
            runner_.touchesEnd(1, &id, &x, &y);
            releaseTouchId(e.tfinger.fingerId);
        }
        break;
    }
    default: {
        commands_.clear();
        if (!controls_.handle(e, commands_)) break;
        // A key or a pad button of the player's is a touch to the demo: it ends one and goes no
        // further (the keys held then are forgotten, so nothing steers on from them).
        const bool pressed = e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN || !commands_.empty();
        if (pressed && demo_.playerTouched()) {
            controls_.releaseAll();
            break;
        }
        for (ControlCommand command : commands_) handleCommand(command);
        break;
    }
    }
}

void DesktopHost::handleCommand(ControlCommand command) {
    // A replay being watched takes no input of ours: the window's keys still work, Escape closes.
    if (watching_) {
        if (command == ControlCommand::ToggleFullscreen) toggleFullscreen();
        else if (command == ControlCommand::Screenshot) screenshotDue_ = true;
        else if (command == ControlCommand::Back) quit_ = true;
        return;
    }
    const bool inPlay = battleInPlay();
    switch (command) {
    case ControlCommand::Bomb:
        if (inPlay) {
            if (dropBomb() && rumbleOn()) controls_.rumble(0.8f, 400);
        } else {
            focus_.activate();
        }
        break;
    case ControlCommand::Activate:
        if (!inPlay) focus_.activate();
        break;
    case ControlCommand::Pause:
        finger_.lift(runner_);
        toggleBattlePause();
        break;
    case ControlCommand::Back:
        finger_.lift(runner_);
        focus_.clear();
        goBack();
        break;
    // On the help page up and down scroll it (BACK is Escape's); left and right step a
    // focused slider.
    case ControlCommand::FocusPrevious:
        if (!inPlay && !scrollPage(-kKeyScrollPoints)) focus_.move(-1);
        break;
    case ControlCommand::FocusNext:
        if (!inPlay && !scrollPage(kKeyScrollPoints)) focus_.move(1);
        break;
    case ControlCommand::FocusLeft:
        if (!inPlay && !focus_.adjust(-1)) focus_.move(-1);
        break;
    case ControlCommand::FocusRight:
        if (!inPlay && !focus_.adjust(1)) focus_.move(1);
        break;
    case ControlCommand::ToggleFullscreen: toggleFullscreen(); break;
    case ControlCommand::Screenshot: screenshotDue_ = true; break;
    }
}

// Keys released in another window never come back: forget them, lift the finger, pause.
void DesktopHost::focusLost() {
    controls_.releaseAll();
    finger_.lift(runner_);
    if (!watching_) pauseBattle();
}

void DesktopHost::toggleFullscreen() {
    const bool on = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "zorvanth: fullscreen not available: %s\n", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    rememberFullscreen(on);
    updateDrawableSize();
}

// The settings page changed a comfort setting: fullscreen and vsync follow at once.
void DesktopHost::applyPlayerOptions() {
    if (optionsSeen_ == player_options::generation()) return;
    optionsSeen_ = player_options::generation();
    if (player_options::fullscreen() != fullscreen_) toggleFullscreen();
    SDL_GL_SetSwapInterval(vsyncOn() ? 1 : 0);
}

// A hit on the craft shakes the pad a little (where it can and the player wants it).
void DesktopHost::rumbleOnHits() {
    const Fighter* craft = DataModel::sharedDataModel()->getFighter();
    const float hp = craft ? craft->hp : 0;
    if (craft && hp < craftHp_ && rumbleOn() && controls_.controllerCount() > 0) controls_.rumble(0.5f, 150);
    craftHp_ = hp;
}

void DesktopHost::writeScreenshot() {
    std::string path, error;
    const bool saved = saveScreenshot(drawableW_, drawableH_, path, error);
    if (saved)
        std::printf("zorvanth: screenshot saved to %s\n", path.c_str());
    else
        std::fprintf(stderr, "zorvanth: no screenshot: %s\n", error.c_str());
    std::fflush(stdout);
    // Said on the screen too: a player started from the desktop sees no terminal.
    PlayerNote::show(eng::SceneManager::instance().getRunningScene(), saved ? "SCREENSHOT SAVED" : "NO SCREENSHOT");
}

int DesktopHost::run(const HostOptions& options, const Replay* replay) {
    watching_ = replay != nullptr;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zorvanth: cannot open a display: %s\n", SDL_GetError());
        return 1;
    }
    if (!showsOnAScreen()) {
        std::fputs("zorvanth: cannot open a display (no X11 or Wayland display; zorvanth-headless runs without one)\n",
                   stderr);
        SDL_Quit();
        return 1;
    }
    // Pads are a bonus: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        addControllerMappings();
        controls_.openControllers();
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int w, h;
    chooseWindowSize(options, w, h);
    fullscreen_ = options.fullscreen || rememberedFullscreen();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("ZORVANTH", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "zorvanth: cannot create the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window_);
    if (!gl) {
        std::fprintf(stderr, "zorvanth: no OpenGL ES 2.0 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        SDL_Quit();
        return 1;
    }
    setWindowIcon(window_);
    SDL_GL_SetSwapInterval(vsyncOn() ? 1 : 0);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    device_ = std::make_unique<eng::GLES2RenderDevice>(0, drawableW_, drawableH_);
    eng::AudioPlayer::instance().setBackend(eng::createDefaultAudioBackend());
    // Any window shape shows the whole design area, with bars where it does not fill it.
    eng::SceneManager::instance().setLetterboxing(true);
    GameApp::setDesktop(true);

    int status = 0;
    if (!runner_.launch(device_.get(), drawableW_, drawableH_)) status = 1;
    optionsSeen_ = player_options::generation();
    BattleRecording records;
    std::string error;
    if (status == 0 && !records.openEvents(options, error)) {
        std::fprintf(stderr, "zorvanth: %s\n", error.c_str());
        status = 1;
    }
    if (status == 0 && replay) prepareReplayBattle(replay->header.relativeControl);
    if (status == 0 && !options.difficulty.empty() && !startBattle(options)) {
        std::fputs("zorvanth: the battle could not be set up\n", stderr);
        status = 1;
    }
    if (status == 0 && !records.startReplay(options, runner_, drawableW_, drawableH_, error)) {
        std::fprintf(stderr, "zorvanth: %s\n", error.c_str());
        status = 1;
    }
    // A replay being watched: its own touches, scaled to this window; the mouse is ignored.
    std::unique_ptr<ReplayPlayer> player;
    long framesAfterReplay = 0;
    if (replay) {
        player = std::make_unique<ReplayPlayer>(*replay);
        player->watchOnScreen(drawableW_ / float(replay->header.frameWidth), drawableH_ / float(replay->header.frameHeight));
        runner_.setScreenTouchesIgnored(true);
    }

    std::unique_ptr<TouchLogger> logger;
    if (!options.touchLog.empty()) {
        logger = std::make_unique<TouchLogger>(options.touchLog);
        if (logger->isOpen())
            eng::SceneManager::instance().getTouchDispatcher().addTargetedDelegate(logger.get(), INT_MIN, false);
        else
            std::fprintf(stderr, "zorvanth: cannot write %s\n", options.touchLog.c_str());
    }

    if (options.autopilot) autopilot_ = std::make_unique<AutopilotDriver>(options.autopilotSkill);
    demoPilot_ = std::make_unique<AutopilotDriver>(1.0, false);

    std::signal(SIGUSR1, askForFacts);
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double nextFrame = last / ticks;
    while (!quit_ && status == 0 && !quitRequested()) {
        SDL_Event e;
        if (minimized_ || !eng::SceneManager::instance().isAnimating()) {
            // Nothing to draw: sleep until something happens.
            if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
            last = SDL_GetPerformanceCounter();
            nextFrame = last / ticks;
        }
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (g_factsAsked) {
            g_factsAsked = 0;
            std::printf("%s\n", runner_.facts().c_str());
            std::fflush(stdout);
        }
        if (quit_ || minimized_ || !eng::SceneManager::instance().isAnimating()) continue;

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(kMaxFrameTime, std::max(0.0, (now - last) / ticks));
        last = now;
        applyPlayerOptions();
        if (!player) {
            demo_.update(static_cast<float>(dt));
            if (demo_.running()) {
                demoPilot_->beforeFrame(runner_, static_cast<float>(dt));
            } else if (demoWasRunning_) {
                demoPilot_->release(runner_);
            } else {
                if (autopilot_) autopilot_->beforeFrame(runner_, static_cast<float>(dt));
                finger_.steer(runner_, controls_.steering(), controls_.slow(), static_cast<float>(dt));
            }
            demoWasRunning_ = demo_.running();
            runner_.frame(static_cast<float>(dt));
        } else if (!player->playFrame(runner_)) {
            // The replay is over: its last picture stays a few seconds, then the window closes.
            runner_.frame(static_cast<float>(dt));
            if (++framesAfterReplay > kFramesShownAfterReplay) quit_ = true;
        }
        records.frameDone(runner_);
        rumbleOnHits();
        if (screenshotDue_) {
            screenshotDue_ = false;
            writeScreenshot();  // before the swap: the back buffer still holds this frame
        }
        SDL_GL_SwapWindow(window_);

        // Keep the game's frame interval even where swapping does not wait for the screen.
        double interval = eng::SceneManager::instance().getAnimationInterval();
        nextFrame += interval;
        double t = SDL_GetPerformanceCounter() / ticks;
        if (nextFrame > t) SDL_Delay(static_cast<Uint32>((nextFrame - t) * 1000.0));
        else if (t - nextFrame > interval) nextFrame = t;
    }

    // What the run ended with, for tests that drive the window from outside.
    std::printf("%s\n", runner_.facts().c_str());
    std::fflush(stdout);
    if (!records.finish(runner_)) status = 1;
    // Closing counts as leaving: the game saves in its background hook (never a demo's state).
    demo_.stop();
    runner_.enterBackground();
    if (logger) eng::SceneManager::instance().getTouchDispatcher().removeDelegate(logger.get());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string message;
    switch (parseHostOptions(HostKind::Desktop, argc, argv, options, message)) {
    case ParseResult::Help:
    case ParseResult::Version: std::fputs(message.c_str(), stdout); return 0;
    case ParseResult::Error: std::fputs(message.c_str(), stderr); return 2;
    case ParseResult::Run: break;
    }
    const bool battle = !options.difficulty.empty() || options.mission >= 0;
    if (battle && (options.mission < 0 || !isDifficultyName(options.difficulty))) {
        std::fputs("zorvanth: a battle needs --difficulty easy|normal|hard|infinity and --mission N\n", stderr);
        return 2;
    }
    Replay replay;
    if (!options.replayFile.empty()) {
        std::string error;
        const bool windowGiven = options.width > 0;
        const int w = options.width, h = options.height;
        if (!readReplayFile(options.replayFile, replay, error) || !adoptReplayHeader(replay, options, error)) {
            std::fprintf(stderr, "zorvanth: %s\n", error.c_str());
            return 2;
        }
        // The window the replay was recorded in, unless one was asked for.
        if (windowGiven) {
            options.width = w;
            options.height = h;
        }
    }
    // Seeded once per launch: from --seed for a repeatable run, else from the clock.
    if (!options.seedGiven) options.seed = static_cast<long>(std::time(nullptr));
    setHostOptions(options);
    srand48(options.seed);
    addGameFacts();
    addHostFactsProvider([](std::string& line) {
        if (const Fighter* craft = DataModel::sharedDataModel()->getFighter()) {
            char at[48];
            std::snprintf(at, sizeof at, "%.0f,%.0f", craft->getPositionX(), craft->getPositionY());
            appendFact(line, "fighter", at);
        }
        appendFact(line, "paused", eng::SceneManager::instance().isPaused() ? "yes" : "no");
        appendFact(line, "pause_menu", battlePauseMenuUp() ? "yes" : "no");
        float page = 0;
        if (pageOffset(page)) appendFact(line, "page", std::to_string(static_cast<int>(page)));
    });
    int status;
    {
        DesktopHost host;
        status = host.run(options, options.replayFile.empty() ? nullptr : &replay);
    }
    eng::AudioPlayer::instance().setBackend(nullptr);
    SDL_Quit();
    return status;
}
