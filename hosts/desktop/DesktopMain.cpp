// The game in an SDL2 window with an OpenGL ES 2.0 context. The mouse is one finger; the
// touchscreen's fingers are touches. Minimising sends the game to the background and back;
// closing the window saves (through the background hook) and quits.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>

#include "app/DataModel.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/GLES2RenderDevice.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostFacts.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"
#include "hosts/common/BattleRecording.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/common/ReplayPlayer.h"
#include "player/Fighter.h"

namespace {

constexpr int kDefaultWidth = 640, kDefaultHeight = 960;
constexpr int kMouseTouchId = 0;
// A long stall (a dragged window, a debugger) counts as this much game time at most.
constexpr double kMaxFrameTime = 0.1;
constexpr long kFramesShownAfterReplay = 180;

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

// Window size: as asked, or the default shrunk (keeping its shape) to fit the usable screen.
void chooseWindowSize(const HostOptions& options, int& w, int& h) {
    if (options.width > 0) {
        w = options.width;
        h = options.height;
        return;
    }
    w = kDefaultWidth;
    h = kDefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for the title bar.
    double scale = std::min({1.0, usable.w / double(w), (usable.h - 40) / double(h)});
    if (scale < 1.0 && scale > 0) {
        w = std::max(160, static_cast<int>(w * scale));
        h = std::max(240, static_cast<int>(h * scale));
    }
}

class DesktopHost {
public:
    // `replay`: a replay to show in place of the player's own input (null: play).
    int run(const HostOptions& options, const Replay* replay);

private:
    void handleEvent(const SDL_Event& e);
    void updateDrawableSize();
    void toPixels(int wx, int wy, float& px, float& py) const;
    int touchIdFor(SDL_FingerID finger, bool create);
    void releaseTouchId(SDL_FingerID finger);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    HostRunner runner_;
    int drawableW_ = 0, drawableH_ = 0;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool minimized_ = false;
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
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateDrawableSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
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
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        // Touchscreens also send mouse events; their fingers arrive below.
        Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
        if (which == SDL_TOUCH_MOUSEID) break;
        int id = kMouseTouchId;
        float x, y;
        if (e.type == SDL_MOUSEMOTION) {
            if (!mouseDown_) break;
            toPixels(e.motion.x, e.motion.y, x, y);
            runner_.touchesMove(1, &id, &x, &y);
        } else if (e.button.button == SDL_BUTTON_LEFT) {
            toPixels(e.button.x, e.button.y, x, y);
            if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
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
    default: break;
    }
}

int DesktopHost::run(const HostOptions& options, const Replay* replay) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zorvanth: cannot open a display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int w, h;
    chooseWindowSize(options, w, h);
    window_ = SDL_CreateWindow("ZORVANTH", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    SDL_GL_SetSwapInterval(1);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    device_ = std::make_unique<eng::GLES2RenderDevice>(0, drawableW_, drawableH_);
    eng::AudioPlayer::instance().setBackend(eng::createDefaultAudioBackend());

    int status = 0;
    if (!runner_.launch(device_.get(), drawableW_, drawableH_)) status = 1;
    BattleRecording records;
    std::string error;
    if (status == 0 && !records.openEvents(options, error)) {
        std::fprintf(stderr, "zorvanth: %s\n", error.c_str());
        status = 1;
    }
    if (status == 0 && replay) DataModel::sharedDataModel()->relativeControl = replay->header.relativeControl;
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

    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double nextFrame = last / ticks;
    while (!quit_ && status == 0) {
        SDL_Event e;
        if (minimized_ || !eng::SceneManager::instance().isAnimating()) {
            // Nothing to draw: sleep until something happens.
            if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
            last = SDL_GetPerformanceCounter();
            nextFrame = last / ticks;
        }
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (quit_ || minimized_ || !eng::SceneManager::instance().isAnimating()) continue;

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(kMaxFrameTime, std::max(0.0, (now - last) / ticks));
        last = now;
        if (!player) {
            runner_.frame(static_cast<float>(dt));
        } else if (!player->playFrame(runner_)) {
            // The replay is over: its last picture stays a few seconds, then the window closes.
            runner_.frame(static_cast<float>(dt));
            if (++framesAfterReplay > kFramesShownAfterReplay) quit_ = true;
        }
        records.frameDone(runner_);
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
    // Closing counts as leaving: the game saves in its background hook.
    runner_.enterBackground();
    if (logger) eng::SceneManager::instance().getTouchDispatcher().removeDelegate(logger.get());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string message;
    switch (parseHostOptions(HostKind::Desktop, argc, argv, options, message)) {
    case ParseResult::Help: std::fputs(message.c_str(), stdout); return 0;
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
