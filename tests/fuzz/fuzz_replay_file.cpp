// Any bytes as a replay file: refused with a reason, or parsed into steps the player can trust.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/common/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay replay;
    std::string error;
    if (!parseReplay(std::string(reinterpret_cast<const char*>(data), size), replay, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    long frames = 0;
    for (const ReplayStep& s : replay.steps) {
        if (s.touches < 0 || s.touches > kReplayMaxTouches) __builtin_trap();
        for (int i = 0; i < s.touches; ++i)
            if (!std::isfinite(s.xs[i]) || !std::isfinite(s.ys[i])) __builtin_trap();
        if (s.kind == ReplayStepKind::Frames) frames += s.count;
        if (s.kind == ReplayStepKind::FrameTime && !(s.frameTime > 0 && s.frameTime <= 1)) __builtin_trap();
        if (s.kind == ReplayStepKind::Digest && s.count != frames) __builtin_trap();
    }
    if (frames != replay.ending.frames) __builtin_trap();
    return 0;
}
