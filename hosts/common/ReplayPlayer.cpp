/*
 * Feeds the steps of a parsed replay to a HostRunner. Each playFrame call hands on the steps that
 * precede the next frame and then runs that frame. When verifying, digest steps compare the
 * running state with the recorded one, and the first difference ends play. The player holds a
 * reference to the Replay, which must outlive it.
 */
#include "hosts/common/ReplayPlayer.h"

#include <cstdio>

#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"
#include "replay/StateChecksum.h"

void ReplayPlayer::watchOnScreen(float scaleX, float scaleY) {
    verify_ = false;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

// Runs before the next frame, so the state is still the one left by frame step.count. Only the
// first divergence is kept; a digest that cannot be parsed also counts as one, but is not added to
// digestsChecked_.
void ReplayPlayer::checkDigest(const ReplayStep& step) {
    if (!verify_ || diverged()) return;
    StateDigest recorded;
    if (!StateDigest::parse(step.digest, recorded)) {
        divergence_ = "frame " + std::to_string(step.count) + ": the recorded digest is not understood";
        return;
    }
    ++digestsChecked_;
    const std::string difference = recorded.firstDifference(takeStateDigest());
    if (!difference.empty())
        divergence_ = "frame " + std::to_string(step.count) + ": recorded " + difference + " (replayed)";
}

void ReplayPlayer::handOn(HostRunner& runner, const ReplayStep& step) {
    float xs[kReplayMaxTouches], ys[kReplayMaxTouches];
    for (int i = 0; i < step.touches; ++i) {
        // Recorded at x = 100 and watched with scaleX_ 2, a touch lands at 200. The parser limits
        // touches to the size of these arrays.
        xs[i] = step.xs[i] * scaleX_;
        ys[i] = step.ys[i] * scaleY_;
    }
    switch (step.kind) {
    case ReplayStepKind::TouchesBegin: runner.replayTouches(TouchPhase::Begin, step.touches, step.ids, xs, ys); break;
    case ReplayStepKind::TouchesMove: runner.replayTouches(TouchPhase::Move, step.touches, step.ids, xs, ys); break;
    case ReplayStepKind::TouchesEnd: runner.replayTouches(TouchPhase::End, step.touches, step.ids, xs, ys); break;
    case ReplayStepKind::TouchesCancel: runner.replayTouches(TouchPhase::Cancel, step.touches, step.ids, xs, ys); break;
    case ReplayStepKind::Resize:
        if (verify_) runner.resize(static_cast<int>(step.count), step.height);
        break;
    case ReplayStepKind::Background: runner.enterBackground(); break;
    case ReplayStepKind::Foreground: runner.enterForeground(); break;
    case ReplayStepKind::FrameTime: frameTime_ = step.frameTime; break;
    case ReplayStepKind::Digest: checkDigest(step); break;
    case ReplayStepKind::Frames: break;
    }
}

// With the steps dt, b, "f 3", e, "f 1", the first call hands on dt and b and runs a frame, the
// next two only run frames, and the fourth hands on e first. Steps after the last frame, such as a
// final digest, are handled by the call that returns false, so keep calling until then.
bool ReplayPlayer::playFrame(HostRunner& runner) {
    while (framesLeftInStep_ == 0) {
        if (diverged() || next_ >= replay_.steps.size()) return false;
        const ReplayStep& step = replay_.steps[next_++];
        if (step.kind == ReplayStepKind::Frames) framesLeftInStep_ = step.count;
        else handOn(runner, step);
    }
    if (diverged()) return false;
    --framesLeftInStep_;
    runner.frame(frameTime_);
    ++frames_;
    return true;
}

// A refused replay leaves options unchanged, while another game version only prints a warning.
bool adoptReplayHeader(const Replay& replay, HostOptions& options, std::string& error) {
    const ReplayHeader& h = replay.header;
    if (h.checkPointLevel != 0 || h.checkPointPosition != 0) {
        error = "replays that start from a check point cannot be played";
        return false;
    }
    if (h.gameVersion != replayGameVersion())
        std::fprintf(stderr, "zorvanth: the replay was recorded by game %s, this is %s\n", h.gameVersion.c_str(),
                     replayGameVersion());
    options.difficulty = h.difficulty;
    options.mission = h.mission;
    options.width = h.frameWidth;
    options.height = h.frameHeight;
    options.seed = h.seed;
    options.seedGiven = true;
    return true;
}
