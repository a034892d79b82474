#pragma once
// The autopilot's hand on the screen: before each frame it looks at the battle as the last
// frame left it and sends the autopilot's finger actions through the host runner, in frame
// pixels, the same way a real finger's touches arrive.
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/BattleView.h"

class HostRunner;

class AutopilotDriver {
public:
    // Touch ids of the autopilot's two fingers, apart from the mouse's (0), real fingers' (1 to
    // 10) and the keys' virtual finger (20).
    static constexpr int kSteeringTouchId = 30;
    static constexpr int kBombTouchId = 31;

    // With `reportFacts`, while it lives the facts line gains autopilot=SKILL, lives_lost=N and
    // bombs_tapped=N.
    explicit AutopilotDriver(double skill, bool reportFacts = true);
    ~AutopilotDriver();
    AutopilotDriver(const AutopilotDriver&) = delete;
    AutopilotDriver& operator=(const AutopilotDriver&) = delete;

    // Call right before runner.frame(dt).
    void beforeFrame(HostRunner& runner, float dt);
    // Lifts any finger still down and starts the autopilot afresh (the host stops it).
    void release(HostRunner& runner);

    const Autopilot& pilot() const { return pilot_; }
    const BattleView& view() const { return view_; }

private:
    void send(HostRunner& runner, const FingerAction& action);

    BattleView view_;
    Autopilot pilot_;
    float lastFrameTime_ = 0;
    bool down_[2] = {false, false};
    eng::Vec2 at_[2];
    std::vector<FingerAction> lifts_;
};
