#pragma once
// Plays a replay back into a HostRunner, one frame per call, and (when verifying) compares the
// state digest at every point the recording kept one.
#include <string>

#include "hosts/common/ReplayFile.h"

class HostRunner;
struct HostOptions;

// Takes the battle, frame size and seed from the replay's header into `options`. False (with
// the reason) when this build cannot play it.
bool adoptReplayHeader(const Replay& replay, HostOptions& options, std::string& error);

class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    // Watching on a screen of another size: touch points are scaled, resizes are not replayed.
    void watchOnScreen(float scaleX, float scaleY);

    // Hands on what the recording did before its next frame, then runs that frame. False when
    // the replay is over or, when verifying, a digest differed.
    bool playFrame(HostRunner& runner);
    long framesPlayed() const { return frames_; }
    int digestsChecked() const { return digestsChecked_; }
    bool diverged() const { return !divergence_.empty(); }
    // "frame 120: score 1200 != 1300" for the first digest that differed.
    const std::string& divergence() const { return divergence_; }

private:
    void checkDigest(const ReplayStep& step);
    void handOn(HostRunner& runner, const ReplayStep& step);
    const Replay& replay_;
    size_t next_ = 0;
    long framesLeftInStep_ = 0;
    float frameTime_ = 1.0f / 60.0f;
    long frames_ = 0;
    int digestsChecked_ = 0;
    bool verify_ = true;
    float scaleX_ = 1, scaleY_ = 1;
    std::string divergence_;
};
