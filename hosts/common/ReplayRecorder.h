#pragma once
// Writes one battle to a replay file as the host hands it to the engine: every frame time and
// touch, resizes and background switches, and a state digest after every 60th frame.
#include <string>

#include "hosts/common/HostRunner.h"
#include "hosts/common/ReplayFile.h"

class ReplayRecorder {
public:
    // Opens `path` and writes the header. False (with `error`) when it cannot be written.
    bool start(const std::string& path, const ReplayHeader& header, std::string& error);
    bool isRecording() const { return writer_.isOpen(); }
    long framesRecorded() const { return frames_; }

    // Called by HostRunner for what it hands on.
    void frameRan(float dt);
    void touched(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys);
    void resized(int width, int height);
    void switchedBackground(bool entering);

    // Writes the ending and closes the file; false when the file could not be written whole.
    bool finish(const std::string& outcome, int score);

private:
    ReplayWriter writer_;
    long frames_ = 0;
};

// The header of a replay of the battle just set up from `options` (after startBattle).
struct HostOptions;
ReplayHeader replayHeaderForBattle(const HostOptions& options, int frameWidth, int frameHeight);
