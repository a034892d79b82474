/*
 * Plays the battle by touch: beforeFrame captures the battle, asks the pilot for finger actions
 * and hands each to send, which converts its point to frame pixels and calls the runner's touch
 * methods. send also notes which fingers are down and where, and release relies on that to lift
 * what is still held. Drivers that report facts share one pointer, so the newest of them feeds the
 * facts line.
 */
#include "hosts/common/AutopilotDriver.h"

#include <cstdio>
#include <string>

#include "engine/core/SceneManager.h"
#include "hosts/common/HostFacts.h"
#include "hosts/common/HostRunner.h"

namespace {

const AutopilotDriver* g_active = nullptr;

// Stays registered after the driver is gone, so it adds nothing while no driver is active.
void appendAutopilotFacts(std::string& line) {
    if (!g_active) return;
    char skill[16];
    std::snprintf(skill, sizeof skill, "%.2f", g_active->pilot().skill());
    appendFact(line, "autopilot", skill);
    appendFact(line, "lives_lost", std::to_string(g_active->pilot().livesLost()));
    appendFact(line, "bombs_tapped", std::to_string(g_active->pilot().bombsTapped()));
}

// Screen design point to frame pixels, origin top left, as the screen reports a finger.
void designToPixels(const eng::Vec2& p, float& px, float& py) {
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Rect vp = scenes.getViewportRect();
    const eng::Size win = scenes.getWinSize();
    px = vp.origin.x + p.x * vp.size.width / win.width;
    // The y axis is flipped here. With a 640x960 viewport at 0,0, a 320x480 design and a frame 960
    // high, design point (100, 120) becomes pixel (200, 720).
    py = scenes.getFrameSize().height - (vp.origin.y + p.y * vp.size.height / win.height);
}

}  // namespace

AutopilotDriver::AutopilotDriver(double skill, bool reportFacts) : pilot_(skill) {
    lifts_.reserve(2);
    if (!reportFacts) return;
    static bool factsAdded = false;
    if (!factsAdded) {
        factsAdded = true;
        addHostFactsProvider(appendAutopilotFacts);
    }
    g_active = this;
}

AutopilotDriver::~AutopilotDriver() {
    // A newer driver may have taken the pointer over; clearing it then would silence that one's
    // facts.
    if (g_active == this) g_active = nullptr;
}

void AutopilotDriver::beforeFrame(HostRunner& runner, float dt) {
    // The view shows the frame that just ran, so motion is measured over its time.
    view_.capture(lastFrameTime_);
    for (const FingerAction& action : pilot_.decide(view_, lastFrameTime_)) send(runner, action);
    lastFrameTime_ = dt;
}

void AutopilotDriver::release(HostRunner& runner) {
    lifts_.clear();
    for (int finger = 0; finger < 2; ++finger) {
        if (!down_[finger]) continue;
        FingerAction lift;
        lift.phase = FingerAction::Phase::Ended;
        lift.finger = finger;
        // The finger lifts where it was last sent, so the lift brings no jump.
        lift.point = at_[finger];
        lifts_.push_back(lift);
    }
    for (const FingerAction& lift : lifts_) send(runner, lift);
    // Only the skill carries over to the new pilot; the zero frame time below belongs with the
    // emptied view, which has no earlier frame to measure from.
    pilot_ = Autopilot(pilot_.skill());
    view_.clear();
    lastFrameTime_ = 0;
}

void AutopilotDriver::send(HostRunner& runner, const FingerAction& action) {
    if (action.finger < 0 || action.finger > 1) return;
    const int id = action.finger == 0 ? kSteeringTouchId : kBombTouchId;
    float x, y;
    designToPixels(action.point, x, y);
    at_[action.finger] = action.point;
    switch (action.phase) {
    case FingerAction::Phase::Began:
        runner.touchesBegin(1, &id, &x, &y);
        down_[action.finger] = true;
        break;
    case FingerAction::Phase::Moved: runner.touchesMove(1, &id, &x, &y); break;
    case FingerAction::Phase::Ended:
        runner.touchesEnd(1, &id, &x, &y);
        down_[action.finger] = false;
        break;
    }
}
