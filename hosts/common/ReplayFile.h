#pragma once
// The replay file: a header that says how the battle was started, then what the host handed
// the engine frame by frame (frame times, touches, resizes, background switches) and a state
// digest every so often. Text, one step a line, so a replay can be read, diffed and mended
// by hand; a minute of play is a few tens of kilobytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int kReplayFormatVersion = 1;
// A digest is kept after every this many frames.
constexpr long kReplayDigestInterval = 60;
// Touches in one step at most (a hand has ten fingers).
constexpr int kReplayMaxTouches = 10;

struct ReplayHeader {
    int formatVersion = kReplayFormatVersion;
    std::string gameVersion;
    long seed = 0;
    std::string difficulty;
    int mission = 0;
    bool relativeControl = false;
    int frameWidth = 0, frameHeight = 0;
    // The check point the battle started from (all 0: the mission's beginning).
    int checkPointLevel = 0, checkPointPosition = 0;
};

enum class ReplayStepKind {
    FrameTime,
    Frames,
    TouchesBegin,
    TouchesMove,
    TouchesEnd,
    TouchesCancel,
    Resize,
    Background,
    Foreground,
    Digest
};

struct ReplayStep {
    ReplayStepKind kind = ReplayStepKind::Frames;
    // Frames: how many frames run; Digest: the frame it was taken after; Resize: width.
    long count = 0;
    int height = 0;
    float frameTime = 0;
    int touches = 0;
    int ids[kReplayMaxTouches] = {};
    float xs[kReplayMaxTouches] = {}, ys[kReplayMaxTouches] = {};
    std::string digest;  // StateDigest::describe() text
};

struct ReplayEnding {
    long frames = 0;
    std::string outcome;  // "cleared", "game_over" or "quit"
    int score = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayStep> steps;
    ReplayEnding ending;
};

// The game version a replay records (the build's own).
const char* replayGameVersion();

// Parses a whole replay; false with a message naming the line on anything malformed,
// truncated, of another format version or not a replay at all.
bool parseReplay(const std::string& text, Replay& out, std::string& error);
// Reads and parses `path` (at most a bounded size).
bool readReplayFile(const std::string& path, Replay& out, std::string& error);

// Writes a replay as it is played. Lines go out through stdio's buffer, so a frame costs
// no allocation; runs of equal frames are written as one line.
class ReplayWriter {
public:
    ~ReplayWriter();
    bool open(const std::string& path, const ReplayHeader& header);
    bool isOpen() const { return file_ != nullptr; }
    void frame(float dt);
    void touches(ReplayStepKind kind, int count, const int* ids, const float* xs, const float* ys);
    void resize(int width, int height);
    void background(bool entering);
    void digest(long frame, const char* text);
    // Writes the ending and closes the file; false when anything could not be written.
    bool finish(const ReplayEnding& ending);

private:
    void flushFrames();
    FILE* file_ = nullptr;
    long pendingFrames_ = 0;
    float lastFrameTime_ = -1;
    bool failed_ = false;
};
