/*
 * Measures one frame at a time between beginFrame and endFrame, which must come in pairs around
 * the frame's work. Steady frames feed the times and allocation totals; print and facts report
 * them after the run. Allocations come from the calling thread's running count, so both calls
 * belong on the thread that runs the frame.
 */
#include "hosts/headless/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Renderer.h"
#include "hosts/headless/FrameAllocations.h"

FrameStats::FrameStats(double fromSeconds, long frames) : from_(fromSeconds) {
    // Bounded so that a negative or huge frame count cannot ask for an absurd reserve.
    if (on()) micros_.reserve(static_cast<size_t>(std::clamp(frames, 0L, 10000000L)));
}

void FrameStats::beginFrame(double now) {
    if (!framesBegun_) {
        framesBegun_ = true;
        // Draw states seen before this point belong to loading; coldStates and print start from
        // this index.
        statesAtFirstFrame_ = eng::Renderer::current().drawStatesSeen();
    }
    counting_ = on() && now >= from_;
    now_ = now;
    if (!counting_) return;
    countedBefore_ = frame_allocations::counted();
#ifdef ZV_TRACE_ALLOCATIONS
    std::fputs("---- frame\n", stderr);
#endif
    frame_allocations::setCounting(true);
    // Read last, so the bookkeeping above is not timed.
    started_ = std::chrono::steady_clock::now();
}

void FrameStats::endFrame(bool steady) {
    if (!counting_) return;
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - started_;
    frame_allocations::setCounting(false);
    counting_ = false;
#ifdef ZV_TRACE_ALLOCATIONS
    // The traced stacks since the frame began are of an uncounted frame (the end overlay's).
    if (!steady) std::fputs("---- not counted: the frame after the battle\n", stderr);
#endif
    if (!steady) {
        // Only the first unsteady frame after a steady one is kept; its allocations are left out
        // of the totals.
        if (endMicros_ < 0 && !micros_.empty()) endMicros_ = took.count();
        return;
    }
    // Counting is already off, so growth of this vector is not charged to the game.
    micros_.push_back(took.count());
    const size_t made = frame_allocations::counted() - countedBefore_;
    allocations_ += made;
    if (made) ++allocatingFrames_;
    // Strictly greater, so a tie keeps the earliest: frames making 0, 3 and 3 give a total of 6,
    // two allocating frames, and the time of the second.
    if (made > worstAllocations_) {
        worstAllocations_ = made;
        worstAllocationsAt_ = now_;
    }
}

size_t FrameStats::coldStates() const {
    const eng::Renderer& renderer = eng::Renderer::current();
    size_t cold = 0;
    for (size_t i = statesAtFirstFrame_; i < renderer.drawStatesSeen(); ++i)
        if (!renderer.drawStateWarmed(i)) ++cold;
    return cold;
}

void FrameStats::print() {
    if (!on()) return;
    const eng::Renderer& renderer = eng::Renderer::current();
    for (size_t i = statesAtFirstFrame_; i < renderer.drawStatesSeen(); ++i)
        if (!renderer.drawStateWarmed(i))
            std::fprintf(stderr, "cold_state: %s\n", renderer.drawStateSeen(i).describe().c_str());
    if (micros_.empty()) return;
    // Sorting loses the frame order, so print belongs after the last frame.
    std::sort(micros_.begin(), micros_.end());
    // With 200 frames this is index 198, the second slowest.
    const size_t p99 = std::min(micros_.size() - 1, micros_.size() * 99 / 100);
    std::fprintf(
        stderr,
        "frame_stats: frames=%zu worst_us=%.0f p99_us=%.0f median_us=%.0f worst_allocs=%zu (at %.2f s) end_us=%.0f\n",
        micros_.size(), micros_.back(), micros_[p99], micros_[micros_.size() / 2], worstAllocations_,
        worstAllocationsAt_, endMicros_);
}

std::string FrameStats::facts() const {
    if (!on()) return std::string();
    return " allocs_after=" + std::to_string(allocations_) + " alloc_frames=" + std::to_string(allocatingFrames_) +
           " cold_states=" + std::to_string(coldStates());
}
