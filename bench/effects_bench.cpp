// Frame costs of the effects: the floor's ripple simulation, drawing the three floor tiles, and
// the black hole's particle update. Each frame loop also counts its heap allocations.
// GCC cannot see that the library's delete frees what the counting new below mallocs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "effects/ParticleBlackHole.h"
#include "effects/RippleGrid.h"
#include "effects/RippleLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

// Every operator new of the program is counted, so a frame loop can show it allocates nothing.
namespace {
std::atomic<size_t> gAllocations{0};
}

void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// The library's operator delete frees with free(), which matches the malloc above.

namespace {

constexpr float kFrame = 1.0f / 60;

void reportAllocations(benchmark::State& state, size_t before) {
    const size_t during = gAllocations.load() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(during) / static_cast<double>(state.iterations()));
}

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
    size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const size_t before = gAllocations.load();
        grid.simulate(kFrame, true);
        allocations += gAllocations.load() - before;
        ++frames;
        benchmark::DoNotOptimize(grid.rippleCoordinate.data());
        state.PauseTiming();
        topUpRipples(grid, live, next);  // new ripples come from touches, outside the frame
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["vertices"] = grid.buffSize;
}
BENCHMARK(BM_RippleSimulation)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// The battle's floor: three stacked tiles with five live ripples, on a real GL ES 2 context
// (the frame is finished by reading one pixel back) or on the null device (CPU side only).
template <bool kOnGpu>
void BM_DrawThreeTiles(benchmark::State& state) {
    std::unique_ptr<eng::OffscreenContext> context;
    std::unique_ptr<eng::RenderDevice> device;
    if (kOnGpu) {
        context = eng::OffscreenContext::create(640, 1136);
        if (!context) {
            state.SkipWithError("no GL ES 2 context");
            return;
        }
        device = std::make_unique<eng::GLES2RenderDevice>(context->framebuffer(), 640, 1136);
    } else {
        device = std::make_unique<eng::NullRenderDevice>(640, 1136);
    }
    {
        eng::Renderer renderer(device.get());
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setFrameSize(640, 1136);
        scenes.setDesignResolutionSize(640, 1136, eng::ResolutionPolicy::NoBorder);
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
        for (int k = 0; k < 5; ++k) tiles[k % 2]->addRipple(eng::Vec2(100.0f + 90 * k, 1500.0f - 200 * k * (k % 2)), RIPPLE_TYPE_DEFAULT, 1.5f);
        for (RippleLayer* t : tiles) t->update(0);

        uint8_t px[4];
        const size_t before = gAllocations.load();
        for (auto _ : state) {
            renderer.beginFrame();
            scene->visit(renderer, eng::AffineTransform::identity());
            renderer.endFrame();
            if (context) context->readPixel(320, 568, px);
        }
        reportAllocations(state, before);
        state.counters["draws/frame"] = renderer.drawCallsLastFrame();
        scene = nullptr;
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
    }
}
BENCHMARK_TEMPLATE(BM_DrawThreeTiles, true)->Name("BM_DrawThreeTiles/gles2")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DrawThreeTiles, false)->Name("BM_DrawThreeTiles/null_device")->Unit(benchmark::kMicrosecond);

void BM_BlackHoleUpdate(benchmark::State& state) {
    eng::NullRenderDevice device(640, 1136);
    eng::Renderer renderer(&device);
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setFrameSize(640, 1136);
    scenes.setDesignResolutionSize(640, 1136, eng::ResolutionPolicy::NoBorder);
    srand48(5);
    eng::RefPtr<ParticleBlackHole> hole(ParticleBlackHole::create());
    // Ten seconds in, the disc is full: about as many particles die as are born.
    for (int f = 0; f < 600; ++f) hole->update(kFrame);
    const size_t before = gAllocations.load();
    for (auto _ : state) hole->update(kFrame);
    reportAllocations(state, before);
    state.counters["particles"] = hole->getParticleCount();
    hole = nullptr;
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().removeAllTextures();
}
BENCHMARK(BM_BlackHoleUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

// The bench program's entry, unless another bench file brings its own.
__attribute__((weak)) int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
