#pragma once
// The cadence the craft's main gun and a wingman share.

// Boost counts down by dt; the interval is `boosted` while it lasts and `normal` after.
inline void paceFire(float dt, float& boostTimer, float& fireInterval, float normal, float boosted) {
    if (boostTimer > 0) {
        boostTimer -= dt;
        fireInterval = boosted;
    } else {
        boostTimer = 0;
        fireInterval = normal;
    }
}

// True when a volley is due this frame, the timer then starting again from zero. While fire
// is held back the timer waits past the interval, so the first frame fire is back shoots.
inline bool volleyDue(float dt, bool allowed, float& fireTimer, float fireInterval) {
    if (!allowed) {
        fireTimer = fireInterval + 10;
        return false;
    }
    fireTimer += dt;
    if (!(fireTimer > fireInterval)) return false;
    fireTimer = 0;
    return true;
}
