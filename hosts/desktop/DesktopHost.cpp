// The window's start-up, its frame loop and its end; its events are in DesktopHostEvents.cpp.
#include "hosts/desktop/DesktopHost.h"

#include <csignal>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "app/PlayerOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Scene.h"
#include "hosts/common/HostLaunch.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/desktop/DesktopWindow.h"
#include "menus/PlayerNote.h"
#include "player/Fighter.h"

namespace {

// A long stall (a dragged window, a debugger) counts as this much game time at most.
constexpr double kMaxFrameTime = 0.1;
constexpr long kFramesShownAfterReplay = 180;

// SIGUSR1 asks for the facts line now, so tests can watch a running game from outside.
volatile std::sig_atomic_t g_factsAsked = 0;
void askForFacts(int) { g_factsAsked = 1; }

void askForGLES2Context() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

void printFacts(const HostRunner& runner) {
    std::printf("%s\n", runner.facts().c_str());
    std::fflush(stdout);
}

}  // namespace

int DesktopHost::run(const HostOptions& options, const Replay* replay) {
    watching_ = replay != nullptr;
    if (!openDisplay() || !openWindow(options)) return 1;
    startEngine();
    const int status = startGame(options, replay) ? 0 : 1;
    watchReplay(replay);
    openTouchLog(options);
    if (options.autopilot) autopilot_ = std::make_unique<AutopilotDriver>(options.autopilotSkill);
    demoPilot_ = std::make_unique<AutopilotDriver>(1.0, false);
    std::signal(SIGUSR1, askForFacts);
    if (status == 0) runLoop();
    return finish(status);
}

bool DesktopHost::openDisplay() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zorvanth: cannot open a display: %s\n", SDL_GetError());
        return false;
    }
    if (!showsOnAScreen()) {
        std::fputs("zorvanth: cannot open a display (no X11 or Wayland display; zorvanth-headless runs without one)\n",
                   stderr);
        SDL_Quit();
        return false;
    }
    // Pads are a bonus: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        addControllerMappings();
        controls_.openControllers();
    }
    return true;
}

bool DesktopHost::openWindow(const HostOptions& options) {
    askForGLES2Context();
    int w, h;
    chooseWindowSize(options.width, options.height, w, h);
    fullscreen_ = options.fullscreen || rememberedFullscreen();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("ZORVANTH", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "zorvanth: cannot create the window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    // The context lives as long as the window, until SDL_Quit.
    if (!SDL_GL_CreateContext(window_)) {
        std::fprintf(stderr, "zorvanth: no OpenGL ES 2.0 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        SDL_Quit();
        return false;
    }
    return true;
}

void DesktopHost::startEngine() {
    setWindowIcon(window_);
    SDL_GL_SetSwapInterval(vsyncOn() ? 1 : 0);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    device_ = std::make_unique<eng::GLES2RenderDevice>(0, drawableW_, drawableH_);
    eng::AudioPlayer::instance().setBackend(eng::createDefaultAudioBackend());
    // Any window shape shows the whole design area, with bars where it does not fill it.
    eng::SceneManager::instance().setLetterboxing(true);
    GameApp::setDesktop(true);
}

bool DesktopHost::startGame(const HostOptions& options, const Replay* replay) {
    const bool launched = runner_.launch(device_.get(), drawableW_, drawableH_);
    optionsSeen_ = player_options::generation();
    return launched && setUpBattleRun("zorvanth", options, replay, runner_, records_, drawableW_, drawableH_);
}

void DesktopHost::watchReplay(const Replay* replay) {
    if (!replay) return;
    player_ = std::make_unique<ReplayPlayer>(*replay);
    player_->watchOnScreen(drawableW_ / float(replay->header.frameWidth),
                           drawableH_ / float(replay->header.frameHeight));
    runner_.setScreenTouchesIgnored(true);
}

void DesktopHost::openTouchLog(const HostOptions& options) {
    if (options.touchLog.empty()) return;
    logger_ = std::make_unique<TouchLogger>(options.touchLog);
    if (logger_->isOpen())
        eng::SceneManager::instance().getTouchDispatcher().addTargetedDelegate(logger_.get(), INT_MIN, false);
    else std::fprintf(stderr, "zorvanth: cannot write %s\n", options.touchLog.c_str());
}

int DesktopHost::finish(int status) {
    // What the run ended with, for tests that drive the window from outside.
    printFacts(runner_);
    if (!records_.finish(runner_)) status = 1;
    // Closing counts as leaving: the game saves in its background hook (never a demo's state).
    demo_.stop();
    runner_.enterBackground();
    if (logger_) eng::SceneManager::instance().getTouchDispatcher().removeDelegate(logger_.get());
    return status;
}

void DesktopHost::runLoop() {
    ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    nextFrame_ = last_ / ticks_;
    while (!quit_ && !quitRequested()) {
        takeEvents();
        answerFactsRequest();
        if (quit_ || !drawing()) continue;
        const float dt = takeFrameTime();
        applyPlayerOptions();
        runFrame(dt);
        records_.frameDone(runner_);
        rumbleOnHits();
        present();
        keepFrameInterval();
    }
}

bool DesktopHost::drawing() const { return !minimized_ && eng::SceneManager::instance().isAnimating(); }

void DesktopHost::takeEvents() {
    SDL_Event e;
    if (!drawing()) {
        // Nothing to draw: sleep until something happens.
        if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
        last_ = SDL_GetPerformanceCounter();
        nextFrame_ = last_ / ticks_;
    }
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void DesktopHost::answerFactsRequest() {
    if (!g_factsAsked) return;
    g_factsAsked = 0;
    printFacts(runner_);
}

float DesktopHost::takeFrameTime() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(kMaxFrameTime, std::max(0.0, (now - last_) / ticks_));
    last_ = now;
    return static_cast<float>(dt);
}

// The player's input (or the demo's, or the autopilot's) and one frame; or a replay's frame.
void DesktopHost::runFrame(float dt) {
    if (player_) {
        playReplayFrame(dt);
        return;
    }
    demo_.update(dt);
    if (demo_.running()) {
        demoPilot_->beforeFrame(runner_, dt);
    } else if (demoWasRunning_) {
        demoPilot_->release(runner_);
    } else {
        if (autopilot_) autopilot_->beforeFrame(runner_, dt);
        finger_.steer(runner_, controls_.steering(), controls_.slow(), dt);
    }
    demoWasRunning_ = demo_.running();
    runner_.frame(dt);
}

void DesktopHost::playReplayFrame(float dt) {
    if (player_->playFrame(runner_)) return;
    // The replay is over: its last picture stays a few seconds, then the window closes.
    runner_.frame(dt);
    if (++framesAfterReplay_ > kFramesShownAfterReplay) quit_ = true;
}

void DesktopHost::present() {
    if (screenshotDue_) {
        screenshotDue_ = false;
        writeScreenshot();  // before the swap: the back buffer still holds this frame
    }
    SDL_GL_SwapWindow(window_);
}

// Keeps the game's frame interval even where swapping does not wait for the screen.
void DesktopHost::keepFrameInterval() {
    const double interval = eng::SceneManager::instance().getAnimationInterval();
    nextFrame_ += interval;
    const double t = SDL_GetPerformanceCounter() / ticks_;
    if (nextFrame_ > t) SDL_Delay(static_cast<Uint32>((nextFrame_ - t) * 1000.0));
    else if (t - nextFrame_ > interval) nextFrame_ = t;
}

void DesktopHost::updateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) return;
    device_->setDefaultTargetSize(drawableW_, drawableH_);
    runner_.resize(drawableW_, drawableH_);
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
    if (saved) std::printf("zorvanth: screenshot saved to %s\n", path.c_str());
    else std::fprintf(stderr, "zorvanth: no screenshot: %s\n", error.c_str());
    std::fflush(stdout);
    // Said on the screen too: a player started from the desktop sees no terminal.
    PlayerNote::show(eng::SceneManager::instance().getRunningScene(), saved ? "SCREENSHOT SAVED" : "NO SCREENSHOT");
}
