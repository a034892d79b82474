#pragma once
// A finger held on the screen by keys or a stick: while a direction is held in a battle it
// goes down just under the craft and slides at finger speed, so the craft follows it by the
// same touch rules as a real finger (and a recorded run replays it like one). Letting go of
// every direction lifts it.
#include "engine/base/Geometry.h"

class HostRunner;

class VirtualFinger {
public:
    // Touch id of the virtual finger (the mouse is 0, real fingers 1 to 10).
    static constexpr int kTouchId = 20;
    // Design points per second at full deflection, and with the slow modifier held.
    static constexpr float kSpeed = 720;
    static constexpr float kSlowSpeed = 300;
    // The craft flies this far above the finger that steers it.
    static constexpr float kCraftAboveFinger = 30;

    // One frame: `direction` in -1..1 per axis (y up; longer vectors are cut to length 1, so
    // diagonals are no faster). Call before the frame runs.
    void steer(HostRunner& runner, eng::Vec2 direction, bool slow, float dt);
    // Lifts the finger if it is down (focus lost, the battle paused or ended).
    void lift(HostRunner& runner);
    bool isDown() const { return down_; }
    // Where the finger is, in design points.
    eng::Vec2 position() const { return at_; }

private:
    void send(HostRunner& runner, int phase);

    bool down_ = false;
    eng::Vec2 at_;
};

// Design point to frame pixels (origin top left), as a finger on the screen would give it.
void designToFramePixels(const eng::Vec2& design, float& px, float& py);
