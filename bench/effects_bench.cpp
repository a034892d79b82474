// Frame costs of the effects: the floor's ripple simulation, drawing the three floor tiles, and
// the black hole's particle update. Each frame loop also counts its heap allocations.
#include "BenchSupport.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/ParticleBlackHole.h"
#include "effects/RippleGrid.h"
#include "effects/RippleLayer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = zvbench::kFrameTime;
// Untimed frames before counting, so first-use growth is not taken for a frame's cost.
constexpr int kWarmUpFrames = 30;

// One tile of the tall window: 1024 x 2048 points, 32 x 64 quads, 4224 vertices.
RippleGrid tallTile() {
    RippleGrid grid;
    grid.setTextureGeometry(eng::Size(1024, 2048), 1, 1);
    grid.quadCountX = 32;
    grid.quadCountY = 64;
    grid.tesselate();
    return grid;
}

// Keeps `count` ripples live at staggered ages, as a busy battle does.
void topUpRipples(RippleGrid& grid, size_t count, unsigned& next) {
    while (grid.rippleList.size() < count) {
        const float x = 100.0f + static_cast<float>((next * 197) % 440);
        const float y = 100.0f + static_cast<float>((next * 331) % 1000);
        grid.addRipple(eng::Vec2(x, y), RIPPLE_TYPE_DEFAULT, 1.5f);
        grid.rippleList.back()->runtime = 2.0f * static_cast<float>(next % 7) / 7.0f;
        ++next;
    }
}

void BM_RippleSimulation(benchmark::State& state) {
    const size_t live = static_cast<size_t>(state.range(0));
    RippleGrid grid = tallTile();
    unsigned next = 0;
    topUpRipples(grid, live, next);
    for (int f = 0; f < kWarmUpFrames; ++f) {
        grid.simulate(kFrame, true);
        topUpRipples(grid, live, next);
    }
    size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const zvbench::AllocationScope scope;
        grid.simulate(kFrame, true);
        allocations += scope.count();
        ++frames;
        benchmark::DoNotOptimize(grid.rippleCoordinate.data());
        state.PauseTiming();
        topUpRipples(grid, live, next);  // new ripples come from touches, outside the frame
        state.ResumeTiming();
    }
    zvbench::reportAllocationsPerFrame(state, allocations, frames);
    state.counters["vertices"] = grid.buffSize;
}
BENCHMARK(BM_RippleSimulation)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// The battle's floor: three stacked tiles with five live ripples, on a real GL ES 2 context
// (the frame is finished by reading one pixel back) or on the null device (CPU side only).
template <zvbench::Backend kBackend>
void BM_DrawThreeTiles(benchmark::State& state) {
    std::unique_ptr<zvbench::RenderSetup> setup = zvbench::RenderSetup::createOrSkip(state, kBackend, 640, 1136);
    if (!setup) return;
    eng::Renderer& renderer = setup->renderer();
    renderer.setProjection(eng::Size(640, 1136), eng::IntRect{0, 0, 640, 1136});

    eng::RefPtr<eng::Scene> scene(eng::Scene::create());
    std::vector<RippleLayer*> tiles;
    float y = -1500;
    for (int i = 0; i < 3; ++i) {
        RippleLayer* tile = RippleLayer::rippleLayerWithFile("Images/gridTileHexa.png");
        tile->setBlendFunc(eng::blend::additive());
        tile->setColor(eng::Color3B(10, 14, 40));
        tile->setAnchorPoint(eng::Vec2(0, 0));
        tile->setPosition(eng::Vec2(0, y));
        y += tile->getContentSize().height;
        scene->addChild(tile);
        tiles.push_back(tile);
    }
    for (int k = 0; k < 5; ++k)
        tiles[k % 2]->addRipple(eng::Vec2(100.0f + 90 * k, 1500.0f - 200 * k * (k % 2)), RIPPLE_TYPE_DEFAULT, 1.5f);
    for (RippleLayer* t : tiles) t->update(0);

    const auto drawFrame = [&] {
        renderer.beginFrame();
        scene->visit(renderer, eng::AffineTransform::identity());
        renderer.endFrame();
        setup->finishFrame();
    };
    for (int f = 0; f < kWarmUpFrames; ++f) drawFrame();
    size_t allocations = 0, libraryAllocations = 0, frames = 0;
    for (auto _ : state) {
        const zvbench::AllocationScope scope;
        drawFrame();
        allocations += scope.count();
        libraryAllocations += scope.libraryCount();
        ++frames;
    }
    zvbench::reportAllocationsPerFrame(state, allocations, frames, libraryAllocations);
    state.counters["draws/frame"] = renderer.drawCallsLastFrame();
    // The tiles' textures go before the set-up frees the caches and the context.
    scene = nullptr;
}
BENCHMARK_TEMPLATE(BM_DrawThreeTiles, zvbench::Backend::GLES2)
    ->Name("BM_DrawThreeTiles/gles2")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DrawThreeTiles, zvbench::Backend::Null)
    ->Name("BM_DrawThreeTiles/null_device")
    ->Unit(benchmark::kMicrosecond);

void BM_BlackHoleUpdate(benchmark::State& state) {
    std::unique_ptr<zvbench::RenderSetup> setup = zvbench::RenderSetup::create(zvbench::Backend::Null, 640, 1136);
    srand48(5);
    eng::RefPtr<ParticleBlackHole> hole(ParticleBlackHole::create());
    // Ten seconds in, the disc is full: about as many particles die as are born.
    for (int f = 0; f < 600; ++f) hole->update(kFrame);
    size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const zvbench::AllocationScope scope;
        hole->update(kFrame);
        allocations += scope.count();
        ++frames;
    }
    zvbench::reportAllocationsPerFrame(state, allocations, frames);
    state.counters["particles"] = hole->getParticleCount();
    hole = nullptr;
}
BENCHMARK(BM_BlackHoleUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
