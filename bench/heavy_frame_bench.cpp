// The heaviest battle frame with churn: laser level 4 boosted, 40 enemies weaving, about 600
// enemy bullets fired and spent all the time, a kill's explosion every tenth of a second and the
// floor rippling. Each frame is timed on its own, on the wall clock and on the thread's CPU
// clock (which other programs on a shared machine disturb less): median and 99th percentile,
// with heap allocations and draw calls per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/ParticleBatch.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter1.h"
#include "player/ShotPool.h"

namespace {

using zvbench::Backend;

constexpr int kFrameWidth = 640, kFrameHeight = 960;
constexpr int kBulletsPerFrame = 2;  // at 300 points a second they live about 4.8 s
constexpr int kFramesPerExplosion = 6;
constexpr int kFramesPerRipple = 30;
constexpr size_t kWarmUpFrames = 600;  // the pools reach the crowd of steady play
// The crowd of bullets wanders about its mean: over the timed frames it tops the warm-up's
// highest by a few, and each new high made a shot (0.01 allocations a frame). Room for them
// beforehand, so the frames timed are the steady state's.
constexpr size_t kBulletHeadroom = 64;

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void addPercentiles(benchmark::State& state, std::vector<double>& micros, const char* median, const char* p99) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const size_t n = micros.size();
    state.counters[median] = micros[n / 2];
    state.counters[p99] = micros[std::min(n - 1, n * 99 / 100)];
}

float randomIn(float low, float high) { return low + static_cast<float>(drand48()) * (high - low); }

// Bullets from the enemies' rows toward the bottom edge, wide of the craft in the middle.
void fireChurningBullets() {
    for (int i = 0; i < kBulletsPerFrame; ++i) {
        const eng::Vec2 from(randomIn(20, 620), randomIn(480, 900));
        const float x = drand48() < 0.5 ? randomIn(-200, 200) : randomIn(440, 840);
        EnemyProjectile::createProjectileAtPostion(from, eng::Vec2(x, 0));
    }
}

// What a kill leaves behind, without the kill: its three particle systems.
void explodeSomewhere(DataModel* model) {
    const eng::Vec2 at(randomIn(60, 580), randomIn(500, 900));
    auto add = [&at](eng::ParticleBatch* batch, eng::Node* effect) {
        if (!batch || !effect) return;
        effect->setPosition(at);
        batch->addChild(effect, 0);
    };
    add(model->getParticleBatchNode2(), ParticleExploding::create());
    add(model->getParticleBatchNode(), ParticleEffect2::create());
    add(model->getParticleBatchNode(), ParticleEffect::create());
}

size_t liveParticles(DataModel* model) {
    size_t n = 0;
    for (eng::ParticleBatch* batch : {model->getParticleBatchNode(), model->getParticleBatchNode2()}) {
        if (!batch) continue;
        for (eng::Node* child : batch->getChildren())
            if (const eng::ParticleSystem* system = child ? child->asParticleSystem() : nullptr)
                n += system->getParticleCount();
    }
    return n;
}

template <Backend kBackend>
void BM_HeavyFrameWithChurn(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, kBackend, kFrameWidth, kFrameHeight);
    if (!setup) return;
    // Seed 16; bullets at 300 points a second; 40 jets from 520 up, 80 apart.
    const auto battle = zvbench::LaserBattle::start(state, setup.get(), {16, 300, 40, 520, 80});
    if (!battle) return;
    GameScene* layer = battle->layer();
    Fighter1* craft = battle->craft();
    DataModel* model = DataModel::sharedDataModel();
    // ZV_DRAW_HASH=1: the null device hashes all it is handed, warm-up included, so that two
    // builds can be shown to draw the same frames (it slows the frame; time without it).
    auto* nullDevice = kBackend == Backend::Null ? static_cast<eng::NullRenderDevice*>(&setup->device()) : nullptr;
    const char* hashing = std::getenv("ZV_DRAW_HASH");
    const bool hashDraws = nullDevice && hashing && *hashing == '1';
    if (hashDraws) nullDevice->setHashing(true);
    long frame = 0;
    auto churn = [&] {
        // A stray bullet would end the craft (and this pointer) mid-run: it takes no damage here.
        if (model->getFighter() != craft) return;
        craft->invincible = true;
        if (craft->boostTimer < 5) craft->setUpgrade(5);
        fireChurningBullets();
        if (frame % kFramesPerExplosion == 0) explodeSomewhere(model);
        if (frame % kFramesPerRipple == 0)
            layer->gridEffectAtPosition(eng::Vec2(randomIn(120, 520), randomIn(300, 800)));
        ++frame;
    };
    for (size_t i = 0; i < kWarmUpFrames; ++i) {
        churn();
        zvbench::runFrame(setup.get());
    }
    ShotPool::reserve<EnemyProjectile>(kBulletHeadroom);

    std::vector<double> micros, cpuMicros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    cpuMicros.reserve(static_cast<size_t>(state.max_iterations));
    size_t allocations = 0, libraryAllocations = 0, bullets = 0, particles = 0;
    for (auto _ : state) {
        const zvbench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMicros();
        churn();
        zvbench::runFrame(setup.get());
        cpuMicros.push_back(threadMicros() - cpuStart);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        allocations += scope.count();
        libraryAllocations += scope.libraryCount();
        micros.push_back(took.count());
        state.PauseTiming();
        bullets += model->getEnemyProjectileArray().size();
        particles += liveParticles(model);
        state.ResumeTiming();
    }
    const size_t frames = micros.size();
    state.SetLabel(zvbench::backendName(kBackend));
    if (hashDraws) {
        std::fprintf(stderr, "draw_hash=%016llx\n", static_cast<unsigned long long>(nullDevice->drawHash()));
        nullDevice->setHashing(false);
    }
    zvbench::reportAllocationsPerFrame(state, allocations, frames, libraryAllocations);
    addPercentiles(state, micros, "median_us", "p99_us");
    addPercentiles(state, cpuMicros, "cpu_median_us", "cpu_p99_us");
    if (frames) {
        state.counters["bullets"] = static_cast<double>(bullets) / static_cast<double>(frames);
        state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(frames);
    }
    state.counters["draws/frame"] = eng::SceneManager::instance().getDrawCalls();
    if (model->getFighter() != craft) state.SkipWithError("the craft was lost during the run");
}
BENCHMARK_TEMPLATE(BM_HeavyFrameWithChurn, Backend::Null)
    ->Name("BM_HeavyFrameWithChurn/null_device")
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_HeavyFrameWithChurn, Backend::GLES2)
    ->Name("BM_HeavyFrameWithChurn/gles2")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
