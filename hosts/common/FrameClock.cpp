/*
 * Turns successive clock readings into frame times held between 0 and kMaxFrameTime: a gap of 0.5
 * s counts as 0.1 s.
 */
#include "hosts/common/FrameClock.h"

#include <algorithm>
#include <chrono>

float FrameClock::frameTime(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        return static_cast<float>(kFirstFrameTime);
    }
    const double dt = now - last_;
    last_ = now;
    // Negated so that a NaN gap also gives 0.
    if (!(dt >= 0)) return 0;  // a clock stepping back advances nothing
    return static_cast<float>(std::min(dt, kMaxFrameTime));
}

double FrameClock::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
