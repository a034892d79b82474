#pragma once
// Helpers for the benchmark files: a heap-allocation counter, a drawing set-up on the null
// device or on a real GL ES 2 context under EGL (no display), a frame loop through the
// scene manager, and the battles the benchmarks play.
//
// The counter sits under malloc, not operator new, so it sees every operator new and the
// allocations libraries make themselves. It counts only the calling thread (the GL driver's
// worker threads do not blur a frame's count) and tells the program's own allocations (engine,
// game, the C++ library's operator new) from those made inside other libraries, chiefly the GL
// driver.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Touch.h"

class Fighter1;
class GameScene;

namespace eng {
class GLES2RenderDevice;
class NullRenderDevice;
class OffscreenContext;
class RenderDevice;
class Renderer;
}  // namespace eng

namespace zvbench {

// --- heap allocations ---

// False in sanitizer builds, whose own allocator must not be stepped around.
bool allocationCountingWorks();
// Heap allocations (malloc, calloc, realloc, aligned allocations, so every operator new) made
// by this thread from the program's own code.
size_t allocationsOnThisThread();
// Those made by this thread inside other libraries: the GL driver, the C library's own.
size_t libraryAllocationsOnThisThread();

// Allocations made by this thread between construction and count().
class AllocationScope {
public:
    AllocationScope() : start_(allocationsOnThisThread()), libraryStart_(libraryAllocationsOnThisThread()) {}
    size_t count() const { return allocationsOnThisThread() - start_; }
    size_t libraryCount() const { return libraryAllocationsOnThisThread() - libraryStart_; }

private:
    size_t start_;
    size_t libraryStart_;
};

// Adds the "allocs/frame" counter (the program's allocations / frames) and, when there were
// any, "driver_allocs/frame"; or a label saying nothing was counted.
void reportAllocationsPerFrame(benchmark::State& state, size_t allocations, size_t frames,
                               size_t libraryAllocations = 0);

// --- drawing set-up ---

enum class Backend { Null, GLES2 };
const char* backendName(Backend backend);

// A renderer over the chosen device covering a frame of width x height pixels, with the scene
// manager's frame and design sizes set to match (no-border) and the renderer installed in it.
// Destroying it ends the scene manager's scenes and frees textures and programs while the GL
// context is still current.
class RenderSetup {
public:
    // Null when the device cannot be made (no EGL / GL ES 2); `error` says why.
    static std::unique_ptr<RenderSetup> create(Backend backend, int width, int height, std::string* error = nullptr);
    // Calls create; on failure skips the benchmark with the reason and returns null.
    static std::unique_ptr<RenderSetup> createOrSkip(benchmark::State& state, Backend backend, int width, int height);
    ~RenderSetup();
    RenderSetup(const RenderSetup&) = delete;
    RenderSetup& operator=(const RenderSetup&) = delete;

    Backend backend() const { return backend_; }
    eng::Renderer& renderer() { return *renderer_; }
    eng::RenderDevice& device() { return *device_; }
    // Null on the null device.
    eng::OffscreenContext* context() { return context_.get(); }
    // Waits until the GPU has finished the frame (one pixel read back); nothing on the null device.
    void finishFrame();

private:
    RenderSetup() = default;

    Backend backend_ = Backend::Null;
    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::RenderDevice> device_;
    std::unique_ptr<eng::Renderer> renderer_;
};

// --- frames ---

constexpr float kFrameTime = 1.0f / 60;

// One frame through SceneManager::drawFrame, finished on the GPU when `setup` draws with GL.
// With a null setup the frame is logic only (timers and actions, no drawing).
void runFrame(RenderSetup* setup, float dt = kFrameTime);
// `frames` frames; returns the program's heap allocations they made on this thread.
size_t runFrames(RenderSetup* setup, size_t frames, float dt = kFrameTime);

// Times each iteration as one frame, after `warmUpFrames` untimed frames to reach a steady
// state, and reports "allocs/frame", "driver_allocs/frame" and "draws/frame" (the scene
// manager's last count).
void benchmarkFrames(benchmark::State& state, RenderSetup* setup, size_t warmUpFrames = 120);

// --- battles ---

// The settings store in a scratch folder for the whole run, never the player's own.
void useScratchSettings();

// A bare battle layer on a running scene, with the shared spark batch and the enemy sheet;
// enemy bullets at 220 points a second.
GameScene* bareBattle();
// Ends the scenes and empties the battle roster.
void endBattle();

// Jets weaving in rows of ten from `firstRowY` up, `rowStep` apart, out of the craft's way and
// too tough to die.
void addWeavingJets(GameScene* layer, int count, float firstRowY, float rowStep);

struct LaserBattlePlan {
    long seed;
    float bulletSpeed;
    int jets;
    float firstRowY;
    float rowStep;
};

// The first easy mission without its script: exactly the weaving jets, the craft at laser
// level 4 held by a finger at the bottom middle, the weapon back after 40 frames. Sound is
// silent (the null backend's request log would grow and count against the frame) while the
// battle lives; it ends with it.
class LaserBattle {
public:
    // Null, with the benchmark skipped and the reason, when the battle or the laser did not come.
    static std::unique_ptr<LaserBattle> start(benchmark::State& state, RenderSetup* setup, const LaserBattlePlan& plan);
    ~LaserBattle();
    LaserBattle(const LaserBattle&) = delete;
    LaserBattle& operator=(const LaserBattle&) = delete;

    GameScene* layer() const { return layer_; }
    Fighter1* craft() const { return craft_; }

private:
    LaserBattle();

    GameScene* layer_ = nullptr;
    Fighter1* craft_ = nullptr;
    eng::Touch finger_;  // held down for the whole run
};

}  // namespace zvbench
