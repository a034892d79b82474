// The desktop's keys and game controllers as the player's intents: held directions, one-off
// commands, and a controller plugged in and out through SDL's event queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "hosts/desktop/DesktopControls.h"
#include "hosts/desktop/DesktopWindow.h"

using Commands = std::vector<ControlCommand>;

namespace {

SDL_Event key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

Commands feed(DesktopControls& controls, const SDL_Event& e) {
    Commands out;
    controls.handle(e, out);
    return out;
}

// Everything SDL has queued, through the controls.
Commands drain(DesktopControls& controls) {
    Commands out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) controls.handle(e, out);
    return out;
}

}  // namespace

TEST(DesktopControls, KeysGiveCommandsAndHeldDirections) {
    DesktopControls controls;
    struct Case { SDL_Event e; Commands expected; };
    const Case cases[] = {
        {key(SDLK_SPACE, true), {ControlCommand::Bomb}},
        {key(SDLK_x, true), {ControlCommand::Bomb}},
        {key(SDLK_SPACE, true, KMOD_NONE, true), {}},  // a held key drops one bomb
        {key(SDLK_ESCAPE, true), {ControlCommand::Back}},
        {key(SDLK_p, true), {ControlCommand::Pause}},
        {key(SDLK_RETURN, true), {ControlCommand::Activate}},
        {key(SDLK_RETURN, true, KMOD_LALT), {ControlCommand::ToggleFullscreen}},
        {key(SDLK_F11, true), {ControlCommand::ToggleFullscreen}},
        {key(SDLK_F12, true), {ControlCommand::Screenshot}},
        {key(SDLK_UP, true), {ControlCommand::FocusPrevious}},
        {key(SDLK_d, true), {ControlCommand::FocusRight}},
        {key(SDLK_ESCAPE, false), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e.key.keysym.sym);
        EXPECT_EQ(feed(controls, c.e), c.expected);
    }
    // Up (arrow) and right (D) are held: a diagonal; Shift slows; losing the focus forgets all.
    EXPECT_EQ(controls.steering(), eng::Vec2(1, 1));
    feed(controls, key(SDLK_a, true));
    EXPECT_EQ(controls.steering(), eng::Vec2(0, 1));  // left and right cancel
    feed(controls, key(SDLK_LSHIFT, true));
    EXPECT_TRUE(controls.slow());
    controls.releaseAll();
    EXPECT_EQ(controls.steering(), eng::Vec2(0, 0));
    EXPECT_FALSE(controls.slow());
}

TEST(DesktopControls, AControllerPluggedInSteersPressesAndGoesAway) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    DesktopControls controls;
    drain(controls);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    drain(controls);  // the added event opens it
    ASSERT_EQ(controls.controllerCount(), 1);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    struct Press { Uint8 button; Commands expected; };
    const Press presses[] = {
        {SDL_CONTROLLER_BUTTON_A, {ControlCommand::Bomb}},
        {SDL_CONTROLLER_BUTTON_B, {ControlCommand::Back}},
        {SDL_CONTROLLER_BUTTON_START, {ControlCommand::Pause}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {ControlCommand::FocusNext}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(static_cast<int>(p.button));
        SDL_JoystickSetVirtualButton(stick, p.button, 1);
        SDL_JoystickUpdate();
        EXPECT_EQ(drain(controls), p.expected);
        if (p.button != SDL_CONTROLLER_BUTTON_DPAD_DOWN) {
            SDL_JoystickSetVirtualButton(stick, p.button, 0);
            SDL_JoystickUpdate();
            EXPECT_EQ(drain(controls), Commands{});
        }
    }
    EXPECT_EQ(controls.steering(), eng::Vec2(0, -1));  // the d-pad held down
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);

    // The stick steers as far as it is pushed (y up), past a dead zone; a push is one menu step.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickUpdate();
    EXPECT_EQ(drain(controls), Commands{ControlCommand::FocusPrevious});
    EXPECT_NEAR(controls.steering().x, 0.5f, 0.01f);
    EXPECT_NEAR(controls.steering().y, 1.0f, 0.01f);
    // Pushed mostly sideways it is a left step (a slider's), once until it comes back.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -8000);
    SDL_JoystickUpdate();
    EXPECT_EQ(drain(controls), Commands{ControlCommand::FocusLeft});
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -9000);
    SDL_JoystickUpdate();
    EXPECT_EQ(drain(controls), Commands{});
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickUpdate();
    drain(controls);
    EXPECT_EQ(controls.steering(), eng::Vec2(0, 0));
    controls.rumble(1, 50);  // a pad without a motor just says no

    SDL_JoystickDetachVirtual(device);
    drain(controls);
    EXPECT_EQ(controls.controllerCount(), 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(DesktopWindow, AWindowTooLargeForTheScreenKeepsItsShape) {
    struct Case { int w, h, sw, sh, ew, eh; };
    const Case cases[] = {
        {4000, 6000, 1920, 1080, 693, 1040},  // the explicit window
        {640, 960, 1920, 1080, 640, 960},     // fits: kept
        {1280, 720, 1280, 720, 1208, 680},    // the title bar's room
        {640, 960, 0, 0, 640, 960},           // no screen known
        {640, 960, 200, 200, 160, 240},       // never below the smallest window
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        fitWindowToScreen(w, h, c.sw, c.sh);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h << " on " << c.sw << "x" << c.sh;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h << " on " << c.sw << "x" << c.sh;
    }
}
