// How the battle's passes grow with the crowd: the bomb frame clearing every enemy bullet, and
// the craft's shots against enemies. Each series reports nanoseconds per item, so a pass that
// grows linearly shows a flat figure.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchSupport.h"
#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "enemies/EnemyAircraft.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Scene.h"
#include "player/EnemyProjectile.h"
#include "player/Projectile.h"

namespace {

using zvbench::Backend;

constexpr int kFrameWidth = 640, kFrameHeight = 960;

using zvbench::bareBattle;
using zvbench::endBattle;

void perItem(benchmark::State& state, double items) {
    state.counters["s_per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One bomb frame with N enemy bullets on the screen: every one is taken off at once.
void BM_BombFrameClearsBullets(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, Backend::Null, kFrameWidth, kFrameHeight);
    if (!setup) return;
    GameScene* layer = bareBattle();
    layer->setSpawnHoldTime(1e9f);  // the bomb never runs out during the run
    const int n = static_cast<int>(state.range(0));
    auto fill = [n] {
        for (int i = 0; i < n; ++i)
            EnemyProjectile::createProjectileAtPostion(eng::Vec2(10 + (i % 40) * 15.0f, 300 + (i / 40) * 12.0f),
                                                       eng::Vec2(320, 0));
    };
    fill();
    layer->bombUpdate(zvbench::kFrameTime);
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
        layer->bombUpdate(zvbench::kFrameTime);
    }
    if (!DataModel::sharedDataModel()->getEnemyProjectileArray().empty()) state.SkipWithError("bullets were left");
    perItem(state, n);
    state.counters["bullets"] = n;
    endBattle();
}
BENCHMARK(BM_BombFrameClearsBullets)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The craft's shots against enemies, E enemies in rows over S shots below them: every test
// misses, so the whole pass runs. Reports nanoseconds per enemy-shot pair.
void BM_ShotsAgainstEnemies(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, Backend::Null, kFrameWidth, kFrameHeight);
    if (!setup) return;
    GameScene* layer = bareBattle();
    const int enemies = static_cast<int>(state.range(0)), shots = static_cast<int>(state.range(1));
    for (int i = 0; i < enemies; ++i) {
        auto* enemy = new EnemyAircraft();
        enemy->initWithSpriteFrameName("enemy1.png");
        enemy->autorelease();
        enemy->setPosition(20 + (i % 16) * 40.0f, 420 + (i / 16) * 50.0f);
        enemy->setRotation(static_cast<float>(i * 7));
        enemy->startWithHitPoints(1e9f);
        enemy->enterBattle(layer, 5);
        enemy->defineShape();
    }
    for (int i = 0; i < shots; ++i)
        Projectile::createProjectileAtPostion(eng::Vec2(10 + (i % 62) * 10.0f, 100 + (i / 62) * 20.0f), 0);
    layer->collisionDetection();
    zvbench::AllocationScope allocations;
    size_t frames = 0;
    for (auto _ : state) {
        layer->collisionDetection();
        ++frames;
    }
    zvbench::reportAllocationsPerFrame(state, allocations.count(), frames, allocations.libraryCount());
    perItem(state, static_cast<double>(enemies) * shots);
    state.counters["enemies"] = static_cast<double>(DataModel::sharedDataModel()->getEnemyArray().size());
    state.counters["shots"] = static_cast<double>(DataModel::sharedDataModel()->getProjectileArray().size());
    endBattle();
}
BENCHMARK(BM_ShotsAgainstEnemies)->Args({40, 200})->Args({80, 400})->Args({160, 800})->Unit(benchmark::kMicrosecond);

}  // namespace
