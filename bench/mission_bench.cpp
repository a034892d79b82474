// Every mission played whole by the autopilot at full skill on the null renderer, through the
// hosts' own runner and touch path: the game's frame alone is timed (not the autopilot's
// thinking before it), and the heap allocations are counted once the battle is warm, from
// 3 s of game time on, while the battle runs (not its end overlay). The endless mode is
// played for ten minutes at most. Each run reports its worst frame, p99 and median, so a
// hitch anywhere in a mission shows up here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/NullRenderDevice.h"
#include "hosts/common/AutopilotDriver.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"

namespace {

constexpr int kFrameWidth = 640, kFrameHeight = 960;
constexpr double kWarmSeconds = 3;
constexpr long kEndlessFrames = 10L * 60 * 60;
constexpr long kCampaignFrames = 20L * 60 * 60;  // a cap far beyond the longest mission
const char* const kDifficulties[] = {"easy", "normal", "hard", "infinity"};

struct MissionFrames {
    std::vector<double> micros;  // the steady frames after the warm-up
    size_t allocations = 0, worstAllocations = 0;
    long frames = 0;
    std::string outcome = "cap";  // "complete", "gameover" or "cap" when it ran out of frames
};

MissionFrames playMission(HostRunner& runner, long frameCap) {
    MissionFrames played;
    played.micros.reserve(static_cast<size_t>(frameCap));
    AutopilotDriver pilot(1.0, false);
    const long warmFrames = static_cast<long>(kWarmSeconds / zvbench::kFrameTime);
    for (long i = 0; i < frameCap; ++i) {
        pilot.beforeFrame(runner, zvbench::kFrameTime);
        const zvbench::AllocationScope allocations;
        const auto start = std::chrono::steady_clock::now();
        runner.frame(zvbench::kFrameTime);
        const auto end = std::chrono::steady_clock::now();
        const size_t allocated = allocations.count();
        ++played.frames;
        if (std::strcmp(battleState(), "running") != 0) {
            played.outcome = battleState();
            break;
        }
        if (i < warmFrames) continue;
        played.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        played.allocations += allocated;
        played.worstAllocations = std::max(played.worstAllocations, allocated);
    }
    pilot.release(runner);
    return played;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

void BM_WholeMission(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    const int mission = static_cast<int>(state.range(1));
    zvbench::useScratchSettings();
    eng::AudioPlayer::instance().setBackend(eng::createSilentAudioBackend());
    eng::NullRenderDevice device(kFrameWidth, kFrameHeight);
    MissionFrames played;
    {
        HostRunner runner;
        if (!runner.launch(&device, kFrameWidth, kFrameHeight)) {
            state.SkipWithError("the game did not start");
            return;
        }
        HostOptions options;
        options.difficulty = kDifficulties[difficulty];
        options.mission = mission;
        srand48(1);
        if (!startBattle(options)) {
            state.SkipWithError("the battle could not be set up");
            return;
        }
        for (auto _ : state) played = playMission(runner, mission == 0 ? kEndlessFrames : kCampaignFrames);
    }
    eng::AudioPlayer::instance().setBackend(eng::createNullAudioBackend());
    state.SetLabel(std::string(kDifficulties[difficulty]) + " " + std::to_string(mission) + " " + played.outcome);
    const auto worst = std::max_element(played.micros.begin(), played.micros.end());
    state.counters["frames"] = static_cast<double>(played.frames);
    state.counters["worst_us"] = worst == played.micros.end() ? 0 : *worst;
    state.counters["p99_us"] = percentile(played.micros, 0.99);
    state.counters["median_us"] = percentile(played.micros, 0.5);
    state.counters["allocs_after_3s"] = static_cast<double>(played.allocations);
    state.counters["worst_frame_allocs"] = static_cast<double>(played.worstAllocations);
}

void missionArguments(benchmark::internal::Benchmark* bench) {
    for (int difficulty = 0; difficulty < 3; ++difficulty)
        for (int mission = 1; mission <= 6; ++mission) bench->Args({difficulty, mission});
    bench->Args({3, 0});
}

}  // namespace

BENCHMARK(BM_WholeMission)
    ->ArgNames({"difficulty", "mission"})
    ->Apply(missionArguments)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
