// The autopilot's thinking under a crowded sky: one decision per frame with 400 bullets, 60
// enemies and 10 pickups on the screen, at full and at half skill.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "autopilot/Autopilot.h"
#include "autopilot/BattleView.h"

namespace {

// Bullets in a fan coming down from the top, enemies in rows above the craft, pickups about.
BattleView crowdedView() {
    BattleView view;
    view.inBattle = true;
    view.screen = eng::Rect(0, 0, 640, 960);
    view.craft.present = true;
    view.craft.position = eng::Vec2(320, 200);
    view.craft.halfSize = eng::Vec2(38, 38);
    view.lives = view.bombs = 3;
    view.health = 1;
    view.bombButton = eng::Rect(0, 100, 80, 80);
    view.bombButtonEnabled = true;
    for (int i = 0; i < 400; ++i) {
        BattleView::Bullet b;
        b.position = eng::Vec2(16 + (i % 20) * 32.0f, 260 + (i / 20) * 34.0f);
        b.velocity = (eng::Vec2(320, 0) - b.position).normalized() * 300.0f;
        b.radius = 6;
        view.bullets.push_back(b);
    }
    for (int i = 0; i < 60; ++i) {
        BattleView::Enemy e;
        e.position = eng::Vec2(40 + (i % 10) * 62.0f, 600 + (i / 10) * 55.0f);
        e.velocity = eng::Vec2(0, -120);
        e.halfSize = eng::Vec2(32, 32);
        view.enemies.push_back(e);
    }
    for (int i = 0; i < 10; ++i) view.pickups.push_back({eng::Vec2(60 + i * 55.0f, 420), PickupKind::Score});
    return view;
}

void BM_AutopilotDecision(benchmark::State& state) {
    const double skill = static_cast<double>(state.range(0)) / 100;
    const BattleView view = crowdedView();
    Autopilot pilot(skill);
    for (int i = 0; i < 60; ++i) pilot.decide(view, zvbench::kFrameTime);  // finger down, first plans
    zvbench::AllocationScope allocations;
    size_t frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pilot.decide(view, zvbench::kFrameTime).data());
        ++frames;
    }
    zvbench::reportAllocationsPerFrame(state, allocations.count(), frames, allocations.libraryCount());
}

}  // namespace

BENCHMARK(BM_AutopilotDecision)->ArgName("skill%")->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);
