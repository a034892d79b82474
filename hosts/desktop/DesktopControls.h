#pragma once
// Keyboard and game controllers turned into the player's intents: a steering direction held
// from frame to frame, and one-off commands (bomb, pause, back, menu focus, fullscreen,
// screenshot). Controllers come and go while the game runs; SDL's mapping database names
// their buttons.
#include <SDL.h>

#include <vector>

#include "engine/base/Geometry.h"

enum class ControlCommand {
    Bomb,              // Space, X, pad A / Cross (in menus: presses the focused button)
    Activate,          // Enter: presses the focused button
    Pause,             // P, pad Start
    Back,              // Escape, pad B / Circle
    FocusPrevious,     // up (keys, d-pad, stick) outside a battle in play
    FocusNext,         // down
    FocusLeft,         // left: adjusts a focused slider, else as FocusPrevious
    FocusRight,        // right: adjusts a focused slider, else as FocusNext
    ToggleFullscreen,  // F11, Alt+Enter
    Screenshot,        // F12
};

class DesktopControls {
public:
    DesktopControls() = default;
    ~DesktopControls();
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Opens the controllers already plugged in.
    void openControllers();
    // Reads one event; commands it gives are appended to `out`. Returns true when the event
    // was a key or controller event (handled here).
    bool handle(const SDL_Event& e, std::vector<ControlCommand>& out);
    // Held direction, y up, each axis -1..1 (keys and d-pad full, the stick as deflected).
    eng::Vec2 steering() const;
    // Shift held: fine movement.
    bool slow() const;
    // Forgets held keys (the window lost the keyboard focus: their releases go elsewhere).
    void releaseAll();
    // Rumbles every open controller that can (strength 0..1).
    void rumble(float strength, Uint32 milliseconds);
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID id);
    bool handleKey(const SDL_KeyboardEvent& key, std::vector<ControlCommand>& out);
    void handleStickFocus(std::vector<ControlCommand>& out);
    eng::Vec2 stick() const;

    // Held direction keys: left, right, down, up.
    bool held_[4] = {};
    bool shift_ = false;
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
    };
    std::vector<Pad> controllers_;
    bool dpad_[4] = {};
    // The stick's last reading as a direction (-1: centred), for edge-triggered menu moves.
    int stickStep_ = -1;
};
