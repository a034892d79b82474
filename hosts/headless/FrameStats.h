#pragma once
// Heap allocations and wall time of the frames from a given second of game time on, for
// --frame-stats: the facts gain allocs_after= and alloc_frames=, stderr the frame times.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

class FrameStats {
public:
    // Off when `fromSeconds` is negative; room for `frames` frame times is made up front.
    FrameStats(double fromSeconds, long frames);

    bool on() const { return from_ >= 0; }
    // Starts counting when the frame starting at `now` seconds is due.
    void beginFrame(double now);
    // Stops counting; a steady frame (the battle still running) keeps its time and allocations.
    void endFrame(bool steady);
    // "frame_stats: frames=N worst_us=... p99_us=... median_us=... worst_allocs=... end_us=..."
    // on stderr (end_us: the first frame after the battle's steady frames, its end overlay's),
    // then a "cold_state:" line for each draw state the frames met before any warm-up drew it.
    void print();
    // " allocs_after=N alloc_frames=M cold_states=K", or nothing when off.
    std::string facts() const;

private:
    // Draw states first met by the frames themselves (not by the load or a warm-up).
    size_t coldStates() const;

    double from_;
    bool framesBegun_ = false;
    size_t statesAtFirstFrame_ = 0;
    bool counting_ = false;
    size_t countedBefore_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::vector<double> micros_;
    size_t allocations_ = 0;
    size_t allocatingFrames_ = 0;
    size_t worstAllocations_ = 0;
    double now_ = 0, worstAllocationsAt_ = 0;
    double endMicros_ = -1;  // the first unsteady frame after steady ones; -1 until then
};
