// The real time between frames as the frame's game time.
#include <gtest/gtest.h>

#include "hosts/common/FrameClock.h"

TEST(FrameClock, FramesAdvanceByTheRealTimeBetweenThemWithinBounds) {
    FrameClock clock;
    struct Step { double now; float expected; };
    const Step steps[] = {
        {100.0, 1.0f / 60},          // the first frame: one interval
        {100.008, 0.008f},           // 120 Hz
        {100.0413, 0.0333f},         // 30 Hz
        {105.0, 0.1f},               // a stall counts as a tenth of a second at most
        {104.0, 0.0f},               // a clock stepping back advances nothing
        {104.0111, 0.0111f},
    };
    for (const Step& s : steps) EXPECT_NEAR(clock.frameTime(s.now), s.expected, 1e-4) << s.now;
    clock.restart();
    EXPECT_NEAR(clock.frameTime(500.0), 1.0f / 60, 1e-6);  // back from a pause: no jump
    EXPECT_GT(FrameClock::now(), 0);
}
