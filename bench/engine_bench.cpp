// Frame costs of the engine: 2,000 batched sprites running action loops (logic only, null
// device, real GL ES 2 under EGL), a 5,000-particle system's update, and the hosts' sample
// scene. Each case reports "allocs/frame" in steady state (the aim is 0) and, where it draws,
// "draws/frame". At the end a table gives every case's time as a multiple of the baseline
// (2,000 transform compositions) measured in the same run, so figures from different machines
// compare.
//
//   build/bin/zorvanth-bench                                    every case, with the table
//   build/bin/zorvanth-bench --benchmark_filter='Baseline|SpriteBatch|Particles|SampleScene'
//                                                               the engine's cases only
//   build/bin/zorvanth-bench --benchmark_filter=SpriteBatch2000/null_device
//
// The GL cases need Mesa's EGL surfaceless platform (no display); without it they are skipped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "hosts/common/SampleScene.h"

using zvbench::Backend;

namespace {

constexpr int kFrameWidth = 640, kFrameHeight = 960;
// Has to stay equal to the name the BENCHMARK macro registers below: printRatioTable looks the
// baseline's time up by it, and main builds its filter from it.
constexpr char kBaselineName[] = "BM_Baseline_Transforms2000";

// --- baseline: what a frame's node transforms cost without the engine around them ---

void BM_Baseline_Transforms2000(benchmark::State& state) {
    std::vector<eng::AffineTransform> local(2000), world(2000);
    for (size_t i = 0; i < local.size(); ++i) {
        const float r = eng::degreesToRadians(static_cast<float>(i % 360));
        // A rotation by i degrees plus a grid offset: i = 85 gives 85 degrees, x = 5 * 16 = 80 and
        // y = 2 * 19 = 38.
        local[i] = eng::AffineTransform{std::cos(r),
                                        -std::sin(r),
                                        std::sin(r),
                                        std::cos(r),
                                        static_cast<float>(i % 40) * 16,
                                        static_cast<float>(i / 40) * 19};
    }
    const eng::AffineTransform parent{1.0f, 0.0f, 0.0f, 1.0f, 12.0f, -7.0f};
    size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        zvbench::AllocationScope scope;
        for (size_t i = 0; i < local.size(); ++i) world[i] = local[i].then(parent);
        // Nothing reads the results, so these two calls make the compiler treat them as used;
        // without them it could drop the loop being timed.
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
        allocations += scope.count();
        ++frames;
    }
    zvbench::reportAllocationsPerFrame(state, allocations, frames);
}
BENCHMARK(BM_Baseline_Transforms2000)->Unit(benchmark::kMicrosecond);

// --- 2,000 sprites in one batch, each looping a move / turn / pulse sequence ---

eng::Texture* makeDotTexture() {
    const int s = 16;
    std::vector<uint8_t> px(static_cast<size_t>(s) * s * 4);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            // With s = 16 the bright core covers x and y from 4 to 12, nine pixels each way.
            const bool core = std::abs(x - s / 2) < 5 && std::abs(y - s / 2) < 5;
            uint8_t* p = &px[(static_cast<size_t>(y) * s + x) * 4];
            p[0] = core ? 255 : 60;
            p[1] = core ? 220 : 120;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return eng::Texture::createWithData(px.data(), s, s, true);
}

// A running scene holding the batch; the actions are staggered so the sprites are never in step.
void runSpriteBatchScene(size_t count) {
    eng::Scene* scene = eng::Scene::create();
    eng::SpriteBatch* batch = eng::SpriteBatch::createWithTexture(makeDotTexture(), count);
    scene->addChild(batch);
    for (size_t i = 0; i < count; ++i) {
        // Each sprite takes the batch's own texture, so all of them can be drawn from the one
        // image.
        eng::Sprite* sprite = eng::Sprite::createWithTexture(batch->getTexture());
        // Fifty columns, 12.8 apart, and rows 24 apart: the last of 2,000 sprites sits at (633.2,
        // 948), still inside the 640 x 960 frame.
        sprite->setPosition(static_cast<float>(i % 50) * 12.8f + 6, static_cast<float>(i / 50) * 24.0f + 12);
        // Seven beat lengths from 0.4 to 0.7 s, so a loop of five actions lasts between 2.0 and
        // 3.5 s.
        const float beat = 0.4f + 0.05f * static_cast<float>(i % 7);
        // The two moves cancel and the scale returns to 1, so a sprite never drifts away however
        // many frames are run; only its angle carries over, by 90 degrees a loop.
        sprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(beat, eng::Vec2(20, 10)), eng::RotateBy::create(beat, 90.0f),
                                  eng::ScaleTo::create(beat, 1.4f), eng::MoveBy::create(beat, eng::Vec2(-20, -10)),
                                  eng::ScaleTo::create(beat, 1.0f))));
        batch->addChild(sprite);
    }
    // The scene has to be installed before benchmarkFrames, which is handed no scene and so
    // depends on the shared scene manager.
    eng::SceneManager::instance().runWithScene(scene);
}

// Logic only: the action and timer ticks with no renderer.
void BM_SpriteBatch2000_Logic(benchmark::State& state) {
    runSpriteBatchScene(2000);
    zvbench::benchmarkFrames(state, nullptr);
    // With no RenderSetup here to end the scene on destruction, the case does it itself; otherwise
    // the shared scene manager would carry these sprites into the next case.
    eng::SceneManager::instance().end();
}
BENCHMARK(BM_SpriteBatch2000_Logic)->Name("BM_SpriteBatch2000/logic_only")->Unit(benchmark::kMicrosecond);

template <Backend kBackend>
void BM_SpriteBatch2000(benchmark::State& state) {
    // Declared first so that it outlives the frames; its destruction at the end of the function
    // also ends the scene, which is why no end() call follows.
    auto setup = zvbench::RenderSetup::createOrSkip(state, kBackend, kFrameWidth, kFrameHeight);
    if (!setup) return;
    runSpriteBatchScene(2000);
    zvbench::benchmarkFrames(state, setup.get());
}
BENCHMARK_TEMPLATE(BM_SpriteBatch2000, Backend::Null)
    ->Name("BM_SpriteBatch2000/null_device")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SpriteBatch2000, Backend::GLES2)->Name("BM_SpriteBatch2000/gles2")->Unit(benchmark::kMicrosecond);

// --- one 5,000-particle system, kept full: as many are born as die each frame ---

eng::ParticleSystem* makeFullSystem(bool radiusMode) {
    const unsigned total = 5000;
    eng::ParticleSystem* system = eng::ParticleSystem::createWithTotalParticles(total);
    if (!system) return nullptr;
    system->setDuration(eng::kParticleDurationInfinity);
    system->setPositionType(eng::ParticleSystem::PositionType::Free);
    system->setPosition(320, 480);
    system->setPosVar(eng::Vec2(40, 40));
    system->setLife(1.0f);
    system->setLifeVar(0.25f);
    // About 6,667 births a second. Lives run from 0.75 to 1.25 s, so at the mean life of 1 s some
    // 6,667 particles would be alive, and the limit of 5,000 is what holds the count.
    system->setEmissionRate(static_cast<float>(total) / 0.75f);  // outpaces the shortest life
    system->setStartSize(24);
    system->setStartSizeVar(8);
    system->setEndSize(4);
    system->setStartSpin(0);
    system->setEndSpin(180);
    system->setStartColor(eng::Color4F(1.0f, 0.6f, 0.2f, 1.0f));
    system->setEndColor(eng::Color4F(0.2f, 0.2f, 1.0f, 0.0f));
    // Pool size, life, emission, sizes, spin and colours are common to both modes, so the two
    // cases differ only in how the particles move.
    if (radiusMode) {
        system->setEmitterMode(eng::ParticleSystem::EmitterMode::Radius);
        system->setStartRadius(200);
        system->setStartRadiusVar(40);
        system->setEndRadius(0);
        system->setRotatePerSecond(180);
        system->setRotatePerSecondVar(30);
    } else {
        system->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
        system->setGravity(eng::Vec2(0, -300));
        system->setSpeed(250);
        system->setSpeedVar(60);
        system->setAngle(90);
        system->setAngleVar(40);
        system->setRadialAccel(-20);
        system->setTangentialAccel(15);
    }
    return system;
}

void BM_Particles5000(benchmark::State& state) {
    const bool radiusMode = state.range(0) != 0;
    // The library may call this function several times while it settles on an iteration count;
    // reseeding makes each call start from the same drand48 sequence.
    srand48(7);
    // The system is in no scene, so this reference is what keeps it alive through the updates.
    eng::RefPtr<eng::ParticleSystem> system(makeFullSystem(radiusMode));
    if (!system) {
        state.SkipWithError("no particle pool");
        return;
    }
    // Untimed updates that fill the system from empty. At 60 frames a second they span 2 s, longer
    // than the longest life of 1.25 s, so deaths have begun to balance births.
    for (int f = 0; f < 120; ++f) system->update(zvbench::kFrameTime);
    size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        zvbench::AllocationScope scope;
        system->update(zvbench::kFrameTime);
        allocations += scope.count();
        ++frames;
    }
    state.SetLabel(radiusMode ? "radius" : "gravity");
    zvbench::reportAllocationsPerFrame(state, allocations, frames);
    state.counters["particles"] = system->getParticleCount();
    // Our reference goes first, then the pool is drained by hand, since no scene frame runs here
    // to do it; the system does not linger into the next case.
    system = nullptr;
    eng::AutoreleasePool::current().drain();
}
BENCHMARK(BM_Particles5000)->ArgName("radius")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- the hosts' sample scene, as the headless host draws it ---

template <Backend kBackend>
void BM_SampleScene(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, kBackend, kFrameWidth, kFrameHeight);
    if (!setup) return;
    // Seeded before the scene is built, so that random choices made during construction repeat as
    // well as those made while it runs.
    srand48(7);
    SampleScene* scene = SampleScene::create();
    if (!scene) {
        state.SkipWithError("sample scene did not build");
        return;
    }
    eng::SceneManager::instance().runWithScene(scene);
    zvbench::benchmarkFrames(state, setup.get());
}
BENCHMARK_TEMPLATE(BM_SampleScene, Backend::Null)->Name("BM_SampleScene/null_device")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SampleScene, Backend::GLES2)->Name("BM_SampleScene/gles2")->Unit(benchmark::kMicrosecond);

// --- the ratio table ---

// Mean real time per iteration, in seconds, of every case that ran (the "mean" aggregate when
// repetitions report one).
class TimeCollector {
public:
    void add(const benchmark::BenchmarkReporter::Run& run) {
        using Run = benchmark::BenchmarkReporter::Run;
        // A failed case returns before an entry is made, so has() stays false for it and it gets
        // no row in the table.
        if (run.error_occurred || run.iterations == 0) return;
        const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
        // With repetitions the library also reports aggregates such as the median and the
        // deviation; of those only the mean is taken.
        if (run.run_type != Run::RT_Iteration && !mean) return;
        // run_name leaves out the aggregate's suffix, so single repetitions and their mean fall
        // into the same entry.
        const std::string name = run.run_name.str();
        Entry& e = entries_[name];
        // A fresh entry has no repetitions and no mean, which marks a name seen for the first
        // time. This must be tested before the entry is filled below, or the name would never be
        // listed.
        if (e.repetitions == 0 && !e.fromMean) order_.push_back(name);
        if (e.fromMean) return;
        // The adjusted time is per iteration in the run's own unit, and the multiplier is units
        // per second: 250 us / 1e6 = 0.00025 s. Cases with different units thus compare directly.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (mean) {
            // Replaces whatever the repetitions summed to; adding the mean on top would count it
            // as one more sample. The count of 1 keeps the division in seconds() valid.
            e = Entry{seconds, 1, true};
        } else {
            e.seconds += seconds;
            ++e.repetitions;
        }
    }
    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    bool empty() const { return entries_.empty(); }
    // The name must have passed has(), as at() throws for an unknown one. Three repetitions of 2,
    // 3 and 4 ms sum to 9 and give 3 ms; add() leaves no entry with a zero count.
    double seconds(const std::string& name) const {
        const Entry& e = entries_.at(name);
        return e.seconds / e.repetitions;
    }
    const std::vector<std::string>& names() const { return order_; }

private:
    struct Entry {
        double seconds = 0;
        int repetitions = 0;
        bool fromMean = false;
    };
    std::map<std::string, Entry> entries_;
    // The map sorts by name, so the order in which cases first reported is kept here for the
    // table's rows.
    std::vector<std::string> order_;
};

// Passes each batch of runs to the collector, then on to the normal console output. It holds only
// a reference, so the collector must outlive it.
class CollectingConsoleReporter : public benchmark::ConsoleReporter {
public:
    CollectingConsoleReporter(TimeCollector& times, OutputOptions options) : ConsoleReporter(options), times_(times) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_.add(run);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    TimeCollector& times_;
};

// Runs the baseline without printing it, when the filter left it out.
class QuietReporter : public benchmark::BenchmarkReporter {
public:
    explicit QuietReporter(TimeCollector& times) : times_(times) {}
    // Returning false would stop the library from running the benchmark; returning true without
    // printing avoids a second context header.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_.add(run);
    }

private:
    TimeCollector& times_;
};

void printRatioTable(const TimeCollector& times) {
    if (!times.has(kBaselineName)) return;
    const double base = times.seconds(kBaselineName);
    // Written as a negation so that NaN is turned away along with zero, before base is used as a
    // divisor.
    if (!(base > 0)) return;
    std::printf("\nTime per iteration against %s (%.3f us):\n", kBaselineName, base * 1e6);
    std::printf("%-52s %14s %12s\n", "case", "us/iteration", "x baseline");
    // The baseline has a row too, at 1.00; when it was run separately by main it comes last.
    for (const std::string& name : times.names()) {
        const double s = times.seconds(name);
        std::printf("%-52s %14.3f %12.2f\n", name.c_str(), s * 1e6, s / base);
    }
}

// The options the library's own console reporter would take from the command line.
benchmark::ConsoleReporter::OutputOptions consoleOptions(int argc, char** argv) {
    // Colour defaults to on only for a terminal. The last recognised flag wins, and other values,
    // such as "auto", leave this default alone.
    bool color = isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--benchmark_color=", 18) != 0) continue;
        const std::string v = a + 18;
        if (v == "false" || v == "no" || v == "0" || v == "never") color = false;
        if (v == "true" || v == "yes" || v == "1" || v == "always") color = true;
    }
    return color ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

bool consoleFormatAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Any format but console, for example json, must reach the output without our table mixed
        // into it.
        if (std::strncmp(a, "--benchmark_format=", 19) == 0 && std::strcmp(a + 19, "console") != 0) return false;
    }
    return true;
}

}  // namespace

// The program's entry.
int main(int argc, char** argv) {
    // Both functions read argv before Initialize, which removes the flags it recognises; called
    // later they would not find them.
    const bool console = consoleFormatAsked(argc, argv);
    const auto options = consoleOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!console) {
        // Without a reporter argument the library picks its own for the format asked.
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    TimeCollector times;
    CollectingConsoleReporter reporter(times, options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // An empty collector means no case gave a time, for instance when the filter matched nothing,
    // so there is nothing to compare and the baseline is not run.
    if (!times.empty() && !times.has(kBaselineName)) {
        QuietReporter quiet(times);
        // The explicit pattern takes the place of the command line's filter, and its anchors keep
        // it to the baseline alone. The time joins the same collector.
        benchmark::RunSpecifiedBenchmarks(&quiet, std::string("^") + kBaselineName + "$");
    }
    printRatioTable(times);
    benchmark::Shutdown();
    return 0;
}
