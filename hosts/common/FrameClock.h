#pragma once
// The game time one frame advances by, from the real time between frames: the first frame
// (and the first after a pause) counts as one frame interval, and a long stall counts as at
// most kMaxFrameTime, so nothing jumps across the screen after a hiccup.
class FrameClock {
public:
    static constexpr double kFirstFrameTime = 1.0 / 60.0;
    static constexpr double kMaxFrameTime = 0.1;

    // Seconds for the frame that starts at `now` (any monotonic clock, in seconds).
    float frameTime(double now);
    // The next frame is a first frame again (the app was paused: that gap is not play).
    void restart() { started_ = false; }
    // The process's monotonic clock, in seconds.
    static double now();

private:
    bool started_ = false;
    double last_ = 0;
};
