// What the window's events do: window changes, the mouse and the touchscreen as touches, and
// keys and pads through the controls as the game's commands.
#include <algorithm>

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopWindow.h"

namespace {

constexpr int kMouseTouchId = 0;
// Design points the help page moves per wheel notch or arrow key.
constexpr float kWheelStepPoints = 80;
constexpr float kKeyScrollPoints = 120;

}  // namespace

void DesktopHost::toPixels(int wx, int wy, float& px, float& py) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    px = wx * (drawableW_ / float(std::max(ww, 1)));
    py = wy * (drawableH_ / float(std::max(wh, 1)));
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
    case SDL_MOUSEWHEEL: handleWheel(e.wheel); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: handleMouse(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleFinger(e.tfinger); break;
    default: handleControls(e); break;
    }
}

void DesktopHost::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateDrawableSize();
        if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) rememberWindowSize(e.data1, e.data2);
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
}

// Turned towards the player (y < 0) the page moves on, wherever the pointer rests.
void DesktopHost::handleWheel(const SDL_MouseWheelEvent& e) {
    if (mouseDown_ || watching_) return;
    const int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    scrollPage(-notches * kWheelStepPoints);
}

void DesktopHost::handleMouse(const SDL_Event& e) {
    // Touchscreens also send mouse events; their fingers arrive below.
    Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
    if (which == SDL_TOUCH_MOUSEID) return;
    focus_.clear();
    int id = kMouseTouchId;
    float x, y;
    if (e.type == SDL_MOUSEMOTION) {
        if (!mouseDown_) return;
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
}

void DesktopHost::handleFinger(const SDL_TouchFingerEvent& e) {
    // Finger coordinates are normalised to the window.
    float x = e.x * drawableW_, y = e.y * drawableH_;
    // A finger that ends the demo gets no id, so its moves and lift go nowhere.
    if (e.type == SDL_FINGERDOWN && demo_.playerTouched()) return;
    int id = fingers_.idFor(e.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    if (e.type == SDL_FINGERDOWN) runner_.touchesBegin(1, &id, &x, &y);
    else if (e.type == SDL_FINGERMOTION) runner_.touchesMove(1, &id, &x, &y);
    else {
        runner_.touchesEnd(1, &id, &x, &y);
        fingers_.release(e.fingerId);
    }
}

void DesktopHost::handleControls(const SDL_Event& e) {
    commands_.clear();
    if (!controls_.handle(e, commands_)) return;
    // A key or a pad button of the player's is a touch to the demo: it ends one and goes no
    // further (the keys held then are forgotten, so nothing steers on from them).
    const bool pressed = e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN || !commands_.empty();
    if (pressed && demo_.playerTouched()) {
        controls_.releaseAll();
        return;
    }
    for (ControlCommand command : commands_) handleCommand(command);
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
