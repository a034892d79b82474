// One battle frame at its busiest for the craft: laser level 4 and boosted, 60 enemies weaving
// on curved paths, 400 enemy bullets, and the floor rippling. Counts heap allocations and draw
// calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchSupport.h"
#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter1.h"

namespace {

using zvbench::Backend;

constexpr int kFrameWidth = 640, kFrameHeight = 960;

template <Backend kBackend>
void BM_BattleFrameLaserBoosted(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, kBackend, kFrameWidth, kFrameHeight);
    if (!setup) return;
    // Seed 11; bullets at 20 points a second live for the whole run; 60 jets from 480 up, 70 apart.
    const auto battle = zvbench::LaserBattle::start(state, setup.get(), {11, 20, 60, 480, 70});
    if (!battle) return;
    GameScene* layer = battle->layer();
    Fighter1* craft = battle->craft();
    DataModel* model = DataModel::sharedDataModel();
    craft->setUpgrade(5);  // boost
    for (int i = 0; i < 400; ++i) {
        const eng::Vec2 from(16 + (i % 20) * 32.0f, 330 + (i / 20) * 30.0f);
        EnemyProjectile::createProjectileAtPostion(from, from + eng::Vec2((i % 3 - 1) * 40.0f, 100));
    }
    // Once a second: a ripple on the floor, and the boost topped up so it never runs out.
    layer->schedule(
        [layer, craft, model](float) {
            layer->gridEffectAtPosition(eng::Vec2(120 + std::rand() % 400, 300 + std::rand() % 500));
            if (model->getFighter() == craft && craft->boostTimer < 5) craft->setUpgrade(5);
        },
        "benchRipple", 1.0f);

    zvbench::benchmarkFrames(state, setup.get(), 240);
    state.counters["enemies"] = static_cast<double>(model->getEnemyArray().size());
    state.counters["bullets"] = static_cast<double>(model->getEnemyProjectileArray().size());
    state.counters["boost_s"] = craft->boostTimer;
    if (model->getFighter() != craft) state.SkipWithError("the craft was lost during the run");
}
BENCHMARK_TEMPLATE(BM_BattleFrameLaserBoosted, Backend::Null)
    ->Name("BM_BattleFrameLaserBoosted/null_device")
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BattleFrameLaserBoosted, Backend::GLES2)
    ->Name("BM_BattleFrameLaserBoosted/gles2")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
