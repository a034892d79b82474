/*
 * Gathers keyboard, d-pad and stick input into two outputs: commands appended by handle as events
 * arrive, and a direction that steering computes on request. Key and d-pad events update held_ and
 * dpad_, which steering adds to the stick's current deflection. A direction press therefore does
 * both jobs at once, moving the menu focus and steering, and the caller decides which one applies.
 */
#include "hosts/desktop/DesktopControls.h"

#include <algorithm>
#include <cmath>

namespace {

// These values index held_ and dpad_ and are stored in stickStep_, where -1 means no direction.
enum { kLeft = 0, kRight = 1, kDown = 2, kUp = 3 };
// Stick travel ignored around the centre, and the travel that counts as a menu step.
constexpr float kDeadZone = 0.2f;
constexpr float kFocusStepTravel = 0.6f;

int directionOfKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a: return kLeft;
    case SDLK_RIGHT:
    case SDLK_d: return kRight;
    case SDLK_DOWN:
    case SDLK_s: return kDown;
    case SDLK_UP:
    case SDLK_w: return kUp;
    default: return -1;
    }
}

int directionOfPadButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kUp;
    default: return -1;
    }
}

ControlCommand focusStep(int direction) {
    switch (direction) {
    case kLeft: return ControlCommand::FocusLeft;
    case kRight: return ControlCommand::FocusRight;
    case kUp: return ControlCommand::FocusPrevious;
    default: return ControlCommand::FocusNext;
    }
}

float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL's axes run from -32768 to 32767, so full negative travel comes out just below -1 and
    // needs the clamp below.
    const float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
    // The rest of the travel is not rescaled: 0.19 reads as 0, while 0.25 stays 0.25.
    if (std::fabs(v) < kDeadZone) return 0;
    return std::clamp(v, -1.0f, 1.0f);
}

// Opposite directions held together cancel to 0.
eng::Vec2 fromHeld(const bool held[4]) {
    return eng::Vec2((held[kRight] ? 1.0f : 0.0f) - (held[kLeft] ? 1.0f : 0.0f),
                     (held[kUp] ? 1.0f : 0.0f) - (held[kDown] ? 1.0f : 0.0f));
}

}  // namespace

DesktopControls::~DesktopControls() {
    for (const Pad& pad : controllers_) SDL_GameControllerClose(pad.controller);
}

void DesktopControls::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

void DesktopControls::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index can shift as pads come and go, while the instance id stays with one
    // connection, so the id is what gets stored and compared.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& pad : controllers_)
        if (pad.id == id) return;  // the added event of a pad opened at start-up
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back({controller, id});
}

void DesktopControls::closeController(SDL_JoystickID id) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->id != id) continue;
        SDL_GameControllerClose(it->controller);
        // erase invalidates the iterator, so the loop must end here.
        controllers_.erase(it);
        break;
    }
    // dpad_ is shared by all pads. Once none is left, no button release can arrive to clear a held
    // direction, which would go on steering.
    if (controllers_.empty()) std::fill(std::begin(dpad_), std::end(dpad_), false);
}

bool DesktopControls::handleKey(const SDL_KeyboardEvent& key, std::vector<ControlCommand>& out) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_LSHIFT || code == SDLK_RSHIFT) {
        // Releasing one Shift must not end slow movement while the other is still down, so a
        // release asks SDL for the current modifier state.
        shift_ = down ? true : (SDL_GetModState() & KMOD_SHIFT) != 0;
        return true;
    }
    const int direction = directionOfKey(code);
    if (direction >= 0) {
        // Set for presses and releases alike, and again on repeats, which change nothing here but
        // do add another focus step.
        held_[direction] = down;
        if (down) out.push_back(focusStep(direction));  // a held key walks a menu by repeats
        return true;
    }
    // Releases of the remaining keys are consumed without a command, as is a press of a key that
    // has none.
    if (!down) return true;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Auto-repeat is filtered here and for the keys below, so holding Enter activates once and
        // holding Alt+Enter does not flip fullscreen back and forth.
        if (!key.repeat) out.push_back(alt ? ControlCommand::ToggleFullscreen : ControlCommand::Activate);
        break;
    case SDLK_SPACE:
    case SDLK_x:
        if (!key.repeat) out.push_back(ControlCommand::Bomb);
        break;
    case SDLK_ESCAPE:
        if (!key.repeat) out.push_back(ControlCommand::Back);
        break;
    case SDLK_p:
        if (!key.repeat) out.push_back(ControlCommand::Pause);
        break;
    case SDLK_F11:
        if (!key.repeat) out.push_back(ControlCommand::ToggleFullscreen);
        break;
    case SDLK_F12:
        if (!key.repeat) out.push_back(ControlCommand::Screenshot);
        break;
    default: break;
    }
    return true;
}

bool DesktopControls::handle(const SDL_Event& e, std::vector<ControlCommand>& out) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return handleKey(e.key, out);
    // `which` is a device index in the added event but an instance id in the removed one, so the
    // two calls take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const int direction = directionOfPadButton(e.cbutton.button);
        if (direction >= 0) {
            // Recorded before the command is sent, and on release too, so steering stops when the
            // button comes up.
            dpad_[direction] = down;
            if (down) out.push_back(focusStep(direction));
            return true;
        }
        if (!down) return true;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: out.push_back(ControlCommand::Bomb); break;
        case SDL_CONTROLLER_BUTTON_B: out.push_back(ControlCommand::Back); break;
        case SDL_CONTROLLER_BUTTON_START: out.push_back(ControlCommand::Pause); break;
        default: break;
        }
        return true;
    }
    // The event only serves as a trigger: the position is read afresh from all pads.
    case SDL_CONTROLLERAXISMOTION: handleStickFocus(out); return true;
    default: return false;
    }
}

void DesktopControls::handleStickFocus(std::vector<ControlCommand>& out) {
    const eng::Vec2 s = stick();
    // The stick's main axis counts, as one of the four directions.
    int step = -1;
    // On a tie the vertical axis wins. A stick at (0.7, 0.65) steps right; at (0.5, 0.5) neither
    // axis passes 0.6, so there is no step.
    if (std::fabs(s.y) >= std::fabs(s.x)) {
        if (s.y > kFocusStepTravel) step = kUp;
        else if (s.y < -kFocusStepTravel) step = kDown;
    } else {
        if (s.x > kFocusStepTravel) step = kRight;
        else if (s.x < -kFocusStepTravel) step = kLeft;
    }
    // Steps only when the direction changes, so a stick held over moves the focus once. Falling
    // back below the threshold stores -1, which lets the next push the same way count again.
    if (step >= 0 && step != stickStep_) out.push_back(focusStep(step));
    stickStep_ = step;
}

// Adds up the left sticks of all open pads, so with several pads an axis can pass 1 here; steering
// clamps it.
eng::Vec2 DesktopControls::stick() const {
    eng::Vec2 sum;
    for (const Pad& pad : controllers_) {
        sum.x += axisValue(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
        sum.y -= axisValue(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's y grows downwards
    }
    return sum;
}

eng::Vec2 DesktopControls::steering() const {
    const eng::Vec2 keys = fromHeld(held_);
    const eng::Vec2 pad = fromHeld(dpad_);
    const eng::Vec2 s = stick();
    // Each axis is clamped on its own, so Right and Up together give (1, 1), longer than 1.
    // VirtualFinger::steer cuts that to length 1.
    return eng::Vec2(std::clamp(keys.x + pad.x + s.x, -1.0f, 1.0f), std::clamp(keys.y + pad.y + s.y, -1.0f, 1.0f));
}

bool DesktopControls::slow() const { return shift_; }

// Clears keyboard state only; dpad_ and stickStep_ keep their values.
void DesktopControls::releaseAll() {
    std::fill(std::begin(held_), std::end(held_), false);
    shift_ = false;
}

void DesktopControls::rumble(float strength, Uint32 milliseconds) {
    // The clamp keeps the product within 16 bits: 0.5 gives 32767, and anything above 1 gives
    // 65535. Both motors get the same level.
    const Uint16 level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (const Pad& pad : controllers_) SDL_GameControllerRumble(pad.controller, level, level, milliseconds);
}
