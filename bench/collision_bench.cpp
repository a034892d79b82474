// The battle's rules under load: the collision pass with a crowded sky, and the whole battle
// frame of the first mission while its squadrons come in.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchSupport.h"
#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "enemies/EnemyAircraft.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Scene.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter1.h"
#include "player/Projectile.h"

namespace {

using zvbench::Backend;

constexpr int kFrameWidth = 640, kFrameHeight = 960;

using zvbench::bareBattle;
using zvbench::endBattle;
using zvbench::useScratchSettings;

// A bare battle layer with the craft, 80 round enemies in ten rows, 300 of the craft's shots
// below them and 400 enemy bullets clear of the craft: every test misses, so
// each frame does the whole pass (24000 point tests, 400 bullet tests, 80 contact tests).
void BM_CollisionPass(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, Backend::Null, kFrameWidth, kFrameHeight);
    if (!setup) return;
    GameScene* layer = bareBattle();
    DataModel* model = DataModel::sharedDataModel();

    Fighter1* craft = Fighter1::create();
    if (!craft) {
        state.SkipWithError("no craft picture");
        return;
    }
    craft->setPosition(320, 120);
    layer->addChild(craft, 10);
    model->setFighter(craft);

    for (int i = 0; i < 80; ++i) {
        auto* enemy = new EnemyAircraft();
        enemy->initWithSpriteFrameName("enemy1.png");
        enemy->autorelease();
        enemy->setPosition(40 + (i % 8) * 80, 420 + (i / 8) * 52);
        enemy->setRotation(static_cast<float>(i * 7));
        enemy->startWithHitPoints(1e9f);
        enemy->enterBattle(layer, 5);
        enemy->defineShape();
    }
    for (int i = 0; i < 300; ++i)  // below the enemies, on their way up
        Projectile::createProjectileAtPostion(eng::Vec2(80 + (i % 7) * 80, 150 + (i / 7) * 5.0f), 0);
    for (int i = 0; i < 400; ++i)
        EnemyProjectile::createProjectileAtPostion(eng::Vec2(20 + (i % 20) * 31.0f, 400 + (i / 20) * 25.0f),
                                                   eng::Vec2(320, 0));
    if (model->getProjectileArray().size() != 300 || model->getEnemyProjectileArray().size() != 400) {
        state.SkipWithError("shots were not all made");
        return;
    }

    layer->collisionDetection();
    zvbench::AllocationScope allocations;
    size_t frames = 0;
    for (auto _ : state) {
        layer->collisionDetection();
        ++frames;
    }
    zvbench::reportAllocationsPerFrame(state, allocations.count(), frames, allocations.libraryCount());
    state.counters["enemies"] = static_cast<double>(model->getEnemyArray().size());
    state.counters["shots"] = static_cast<double>(model->getProjectileArray().size());
    state.counters["bullets"] = static_cast<double>(model->getEnemyProjectileArray().size());
    endBattle();
}
BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);

// The first mission as played: the craft firing from the middle of the bottom, the script
// sending out squadrons; timed frames start 20 s in, with the sky already busy.
template <Backend kBackend>
void BM_BattleFrameWithSquadrons(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, kBackend, kFrameWidth, kFrameHeight);
    if (!setup) return;
    useScratchSettings();
    srand48(7);
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty("easy");
    eng::Scene* battle = GameScene::sceneWithMission(1);
    if (!battle) {
        state.SkipWithError("the battle did not build");
        return;
    }
    eng::SceneManager::instance().runWithScene(battle);
    zvbench::runFrame(setup.get());
    if (Fighter* craft = model->getFighter()) craft->resumeFire();
    zvbench::benchmarkFrames(state, setup.get(), static_cast<size_t>(20) * 60);
    state.counters["enemies"] = static_cast<double>(model->getEnemyArray().size());
    state.counters["bullets"] = static_cast<double>(model->getEnemyProjectileArray().size());
    endBattle();
}
BENCHMARK_TEMPLATE(BM_BattleFrameWithSquadrons, Backend::Null)
    ->Name("BM_BattleFrameWithSquadrons/null_device")
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BattleFrameWithSquadrons, Backend::GLES2)
    ->Name("BM_BattleFrameWithSquadrons/gles2")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
