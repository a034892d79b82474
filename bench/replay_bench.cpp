// What a replay's state digest costs beside the frame it is taken after: the second mission
// played for a while with 400 enemy bullets added, then the digest timed alone. The frame of
// the same battle, timed first in the same run, is the baseline ("digest_per_frame").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "BenchSupport.h"
#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "player/EnemyProjectile.h"
#include "replay/StateChecksum.h"

namespace {

void BM_StateDigestBesideTheFrame(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, zvbench::Backend::Null, 640, 960);
    if (!setup) return;
    srand48(5);
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty("normal");
    model->gameMission = 2;
    eng::Scene* battle = GameScene::sceneWithMission(2);
    GameScene* layer = model->getGameLayer();
    if (!battle || !layer) {
        state.SkipWithError("the battle did not build");
        return;
    }
    eng::SceneManager::instance().runWithScene(battle);
    eng::Touch finger;
    finger.start(0, eng::Vec2(320, 170), eng::Vec2(320, 170));
    layer->touchesBegan({&finger});
    zvbench::runFrames(setup.get(), 1800);  // half a minute in: a sky full of jets
    layer->setEnemyBulletSpeed(10);
    for (int i = 0; i < 400; ++i) {
        const eng::Vec2 from(16 + (i % 20) * 32.0f, 430 + (i / 20) * 25.0f);
        EnemyProjectile::createProjectileAtPostion(from, from + eng::Vec2((i % 3 - 1) * 40.0f, 100));
    }

    // Baseline: the frames themselves.
    constexpr int kBaselineFrames = 300;
    const auto start = std::chrono::steady_clock::now();
    zvbench::runFrames(setup.get(), kBaselineFrames);
    const double frameNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kBaselineFrames;

    uint64_t sink = 0;
    const zvbench::AllocationScope allocations;
    const auto digestStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sink ^= takeStateDigest().combined();
        benchmark::DoNotOptimize(sink);
    }
    const double digestNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - digestStart).count() /
        static_cast<double>(state.iterations());
    zvbench::reportAllocationsPerFrame(state, allocations.count(), state.iterations());
    state.counters["enemies"] = static_cast<double>(model->getEnemyArray().size());
    state.counters["bullets"] =
        static_cast<double>(model->getEnemyProjectileArray().size() + model->getProjectileArray().size());
    state.counters["frame_us"] = frameNs / 1000;
    // Taken every 60th frame, so a frame pays a sixtieth of this.
    state.counters["digest_per_frame"] = frameNs > 0 ? digestNs / frameNs : 0;
    eng::SceneManager::instance().end();
    model->clearData();
}
BENCHMARK(BM_StateDigestBesideTheFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
