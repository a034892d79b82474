/*
 * Counts heap allocations and drives game frames for the benchmarks. Outside sanitizer builds,
 * wrappers replace the malloc family and sort calls by return address into two per-thread totals,
 * which AllocationScope reads before and after the work it measures. RenderSetup installs a
 * renderer, over a null or GL device, in the scene manager, a process-wide singleton, so callers
 * make it before a battle and let it go last. runFrame is the step under both the warm-up and the
 * timed loops, and LaserBattle::start also uses it to let a battle settle before handing it over.
 */
#include "BenchSupport.h"

#include <link.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "enemies/ActionLagrangeTo.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/Fighter1.h"
#include "player/LaserBeam.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces sanitizers with these macros and Clang through __has_feature, so both are asked;
// either answer leaves out the malloc wrappers and the code table they search.
#define ZV_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZV_BENCH_SANITIZED 1
#endif
#endif

namespace {
// Plain static TLS of the program: touching it never allocates, even from inside malloc.
thread_local size_t tProgramAllocations = 0;
thread_local size_t tLibraryAllocations = 0;

#ifndef ZV_BENCH_SANITIZED
// Code of the program itself (the executable, with the engine and game linked in) and of the
// C++ library (whose operator new calls malloc). An allocation called from anywhere else is the
// GL driver's or another C library's.
struct CodeRange {
    // Half-open: begin belongs to the range, end does not.
    uintptr_t begin, end;
};
// A fixed array, because the malloc wrappers read it and so it cannot live on the heap. It holds
// eight segments at most; calls from code that is not in it count as library allocations, as do
// those made before it is filled.
CodeRange gProgramCode[8];
int gProgramCodeCount = 0;

// Called by dl_iterate_phdr once per loaded object. The main executable comes with an empty name,
// so it and libstdc++ get past the name test while other libraries are left out; returning 0
// either way keeps the walk going.
int noteProgramCode(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    if (*name && !std::strstr(name, "libstdc++")) return 0;
    for (int i = 0; i < info->dlpi_phnum && gProgramCodeCount < 8; ++i) {
        const ElfW(Phdr)& seg = info->dlpi_phdr[i];
        // Return addresses point into code, so only loaded segments with the execute flag matter.
        if (seg.p_type != PT_LOAD || !(seg.p_flags & PF_X)) continue;
        // p_vaddr is relative to where the object was loaded: base 0x400000 with p_vaddr 0x1000
        // and p_memsz 0x500 gives 0x401000 up to, but not including, 0x401500.
        const uintptr_t begin = info->dlpi_addr + seg.p_vaddr;
        gProgramCode[gProgramCodeCount++] = CodeRange{begin, begin + seg.p_memsz};
    }
    return 0;
}

// Before main, outside any allocation: the loader lock must not be taken from inside malloc.
const bool gProgramCodeKnown = [] {
    dl_iterate_phdr(noteProgramCode, nullptr);
    return gProgramCodeCount > 0;
}();

// Runs inside malloc, so it must not allocate or take a lock: it only scans the table and bumps a
// thread-local number.
inline void countAllocation(const void* caller) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(caller);
    for (int i = 0; i < gProgramCodeCount; ++i) {
        if (at >= gProgramCode[i].begin && at < gProgramCode[i].end) {
            ++tProgramAllocations;
            return;
        }
    }
    ++tLibraryAllocations;
}
#endif
}  // namespace

#ifndef ZV_BENCH_SANITIZED
// The C library's own allocator under its internal names. Defining malloc here puts every
// heap allocation of the process (libraries included) through these counting wrappers; free
// stays the library's, which matches since the memory is the library's.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) noexcept {
    // The return address has to be read in the wrapper itself, where it names malloc's caller. For
    // operator new that caller is libstdc++, which is why its code is in the table.
    countAllocation(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    countAllocation(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) noexcept {
    // Counts one allocation per call, whether the block grows in place, moves or is new.
    countAllocation(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    countAllocation(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    // Alignment must be a power of two and a multiple of the pointer size. With 8-byte pointers,
    // 24 passes the remainder test but 24 & 23 is 16, so it is refused, and refused calls are not
    // counted.
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    countAllocation(__builtin_return_address(0));
    void* p = __libc_memalign(alignment, size);
    // The caller's pointer is left untouched on failure; the error travels only in the return
    // value.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}  // extern "C"
#endif

namespace zvbench {

bool allocationCountingWorks() {
#ifdef ZV_BENCH_SANITIZED
    return false;
#else
    // One probe, so a broken counter never passes for an allocation-free frame.
    static const bool works = [] {
        if (!gProgramCodeKnown) return false;
        const size_t before = tProgramAllocations;
        // Goes through operator new so that the libstdc++ path is tested too; volatile keeps the
        // compiler from dropping the unused block.
        void* volatile p = ::operator new(16);
        ::operator delete(p);
        // The difference is 0 if the wrappers were bypassed or the caller was taken for a library.
        // The probe runs once per process and adds one to the calling thread's total, so the first
        // call belongs outside a measured scope.
        return tProgramAllocations == before + 1;
    }();
    return works;
#endif
}

// A running total that is never reset, so only differences mean anything. It stays 0 in sanitizer
// builds.
size_t allocationsOnThisThread() { return tProgramAllocations; }
size_t libraryAllocationsOnThisThread() { return tLibraryAllocations; }

void reportAllocationsPerFrame(benchmark::State& state, size_t allocations, size_t frames, size_t libraryAllocations) {
    if (!allocationCountingWorks()) {
        state.SetLabel("allocations not counted (sanitizer build)");
        return;
    }
    const auto perFrame = [frames](size_t n) {
        // Zero frames gives 0 instead of a division by zero; 30 allocations over 1200 frames give
        // 0.025.
        return benchmark::Counter(frames ? static_cast<double>(n) / static_cast<double>(frames) : 0.0);
    };
    state.counters["allocs/frame"] = perFrame(allocations);
    if (libraryAllocations) state.counters["driver_allocs/frame"] = perFrame(libraryAllocations);
}

const char* backendName(Backend backend) { return backend == Backend::GLES2 ? "gles2" : "null_device"; }

std::unique_ptr<RenderSetup> RenderSetup::create(Backend backend, int width, int height, std::string* error) {
    std::unique_ptr<RenderSetup> setup(new RenderSetup());
    setup->backend_ = backend;
    if (backend == Backend::GLES2) {
        // On failure the half-built set-up goes through ~RenderSetup with its context, device and
        // renderer still null, so the destructor has to cope with that.
        setup->context_ = eng::OffscreenContext::create(width, height, error);
        if (!setup->context_) return nullptr;
        setup->device_ = std::make_unique<eng::GLES2RenderDevice>(setup->context_->framebuffer(), width, height);
    } else {
        setup->device_ = std::make_unique<eng::NullRenderDevice>(width, height);
    }
    setup->renderer_ = std::make_unique<eng::Renderer>(setup->device_.get());

    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // Design size equals frame size, so one design point is one pixel.
    scenes.setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                   eng::ResolutionPolicy::NoBorder);
    scenes.setRenderer(setup->renderer_.get());
    return setup;
}

std::unique_ptr<RenderSetup> RenderSetup::createOrSkip(benchmark::State& state, Backend backend, int width,
                                                       int height) {
    std::string error;
    std::unique_ptr<RenderSetup> setup = create(backend, width, height, &error);
    if (!setup) state.SkipWithError(("no GL ES 2 context: " + error).c_str());
    return setup;
}

RenderSetup::~RenderSetup() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.end();
    // Another set-up's renderer, or none after a logic-only frame, may be installed by now; only
    // this one's own is taken out.
    if (scenes.getRenderer() == renderer_.get()) scenes.setRenderer(nullptr);
    // Objects holding GL names go while their context is still current.
    eng::AutoreleasePool::current().drain();
    eng::SpriteFrameCache::instance().removeSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
    eng::ShaderCache::instance().purge();
    if (context_) context_->makeCurrent();
    // The reverse of the order in create: the renderer was given a raw pointer to the device, and
    // the GL device draws into the context's framebuffer.
    renderer_.reset();
    device_.reset();
    context_.reset();
}

void RenderSetup::finishFrame() {
    if (!context_) return;
    uint8_t pixel[4];
    // GL may queue drawing commands and return early. Reading a pixel back waits for them, so the
    // measured time includes the drawing and not just its submission.
    context_->readPixel(0, 0, pixel);
    benchmark::DoNotOptimize(pixel);
}

void runFrame(RenderSetup* setup, float dt) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    // Set anew for each frame, so a null set-up also removes a renderer left from an earlier
    // frame.
    scenes.setRenderer(setup ? &setup->renderer() : nullptr);
    scenes.drawFrame(dt);
    if (setup) setup->finishFrame();
}

size_t runFrames(RenderSetup* setup, size_t frames, float dt) {
    AllocationScope scope;
    for (size_t i = 0; i < frames; ++i) runFrame(setup, dt);
    return scope.count();
}

void benchmarkFrames(benchmark::State& state, RenderSetup* setup, size_t warmUpFrames) {
    // The returned count is dropped: first-use growth is not part of a steady frame.
    runFrames(setup, warmUpFrames);
    size_t allocations = 0, libraryAllocations = 0, frames = 0;
    for (auto _ : state) {
        // One scope per iteration keeps allocations made between frames out of the totals.
        const AllocationScope scope;
        runFrame(setup);
        allocations += scope.count();
        libraryAllocations += scope.libraryCount();
        ++frames;
    }
    state.SetLabel(setup ? backendName(setup->backend()) : "logic_only");
    reportAllocationsPerFrame(state, allocations, frames, libraryAllocations);
    state.counters["draws/frame"] = eng::SceneManager::instance().getDrawCalls();
}

void useScratchSettings() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, and static so
    // the name lasts.
    static char folder[] = "/tmp/zv-bench-XXXXXX";
    // Made once per process; later calls point the store at the same folder. If it cannot be made,
    // the store's directory is left as it was.
    static bool made = mkdtemp(folder) != nullptr;
    if (made) eng::KeyValueStore::instance().setDirectory(folder);
}

GameScene* bareBattle() {
    useScratchSettings();
    DataModel* model = DataModel::sharedDataModel();
    model->clearData();
    model->setGameDifficulty("easy");
    eng::Scene* scene = eng::Scene::create();
    eng::SceneManager::instance().runWithScene(scene);
    auto* layer = new GameScene();
    layer->initWithColor(eng::Color4B(0, 0, 0, 0));
    // The pool takes over the creating reference, so callers must not delete the returned layer.
    layer->autorelease();
    layer->setEnemyBulletSpeed(220);
    layer->createPhysics();
    scene->addChild(layer, 1);
    model->setGameLayer(layer);
    eng::ParticleBatch* sparks = eng::ParticleBatch::create("Images/fire.png", 600);
    layer->addChild(sparks, 4);
    model->setParticleBatchNode2(sparks);
    // Callers make enemies by frame name, so the sheet has to be loaded before they do.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/enemySprite.plist");
    return layer;
}

void endBattle() {
    eng::SceneManager::instance().end();
    DataModel::sharedDataModel()->clearData();
}

void addWeavingJets(GameScene* layer, int count, float firstRowY, float rowStep) {
    static const char* const kFrames[] = {"enemy1.png", "enemy2.png", "enemy3.png", "enemy5.png", "enemy7.png"};
    for (int i = 0; i < count; ++i) {
        auto* jet = new EnemyAircraft();
        if (!jet->initWithSpriteFrameName(kFrames[i % 5])) {
            // Not yet handed to the pool, so it is deleted directly. The jet is skipped, and the
            // layer ends up with fewer than `count`.
            delete jet;
            continue;
        }
        jet->autorelease();
        // Jet 23 is in column 3 of row 2: x = 50 + 3 * 60 = 230, and with rows from 480, 70 apart,
        // y = 480 + 2 * 70 = 620.
        const float x = 50.0f + static_cast<float>(i % 10) * 60.0f;
        const float y = firstRowY + static_cast<float>(i / 10) * rowStep;
        jet->setPosition(x, y);
        jet->hitPoint = jet->fullHitPoint = 1e12f;
        jet->enterBattle(layer, 5);
        jet->defineShape();
        jet->scheduleLogic();
        // Odd jets mirror even ones, so neighbours weave in opposite directions.
        const float side = i % 2 ? -1.0f : 1.0f;
        // Curve points are worked out from the jet's own place. Jet 0 at (50, 480) gets (90, 450)
        // and (80, 520) here, then (50, 480) and (20, 430) in `back`; a full cycle lasts 1.5 + 1.7
        // = 3.2 s.
        const CurveConfig out{eng::Vec2(x + side * 40, y - 30), eng::Vec2(x + side * 30, y + 40), {}};
        const CurveConfig back{eng::Vec2(x, y), eng::Vec2(x - side * 30, y - 50), {}};
        jet->runAction(eng::RepeatForever::create(eng::Sequence::create(
            ActionLagrangeTo::create(1.5f, out, nullptr), ActionLagrangeTo::create(1.7f, back, nullptr))));
    }
}

LaserBattle::LaserBattle() { eng::AudioPlayer::instance().setBackend(eng::createSilentAudioBackend()); }

LaserBattle::~LaserBattle() {
    endBattle();
    // Swapped only after the battle has ended, so sounds made while it closes still go to the
    // silent backend.
    eng::AudioPlayer::instance().setBackend(eng::createNullAudioBackend());
}

std::unique_ptr<LaserBattle> LaserBattle::start(benchmark::State& state, RenderSetup* setup,
                                                const LaserBattlePlan& plan) {
    useScratchSettings();
    // Made before anything that can fail: an early return destroys it, which ends the battle and
    // puts the null audio backend back.
    std::unique_ptr<LaserBattle> battle(new LaserBattle());
    srand48(plan.seed);
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty("easy");
    // Set before the mission is built; whether the craft really took this weapon is checked
    // further down.
    model->fighterWeaponType = laserBeamWeapon;
    model->fighterWeaponUpgrade = 4;
    eng::Scene* scene = GameScene::sceneWithMission(1);
    GameScene* layer = model->getGameLayer();
    if (!scene || !layer) {
        state.SkipWithError("the battle did not build");
        return nullptr;
    }
    eng::SceneManager::instance().runWithScene(scene);
    runFrame(setup);
    // A mission that already scrolls keeps its speed; 60 is used only for zero or less.
    if (layer->tileMapSpeed() <= 0) layer->setTileMapSpeed(60);
    layer->setEnemyBulletSpeed(plan.bulletSpeed);
    addWeavingJets(layer, plan.jets, plan.firstRowY, plan.rowStep);
    layer->script().levelPaths().clear();  // no script: exactly these enemies, and the sky never clears

    // The layer is given this touch's address. It lives in the heap-allocated battle, so the
    // address holds when the unique_ptr is moved to the caller.
    battle->finger_.start(0, eng::Vec2(320, 170), eng::Vec2(320, 170));
    layer->touchesBegan({&battle->finger_});
    // 40 frames at 1/60 s are about 0.67 s, past that half second.
    runFrames(setup, 40);  // the weapon comes back at 0.5 s
    // The cast gives null both for no fighter and for another type of craft, so one test below
    // covers both.
    auto* craft = dynamic_cast<Fighter1*>(model->getFighter());
    if (!craft || craft->weaponType != laserBeamWeapon || craft->upgrade != 4) {
        state.SkipWithError("the craft did not take its laser");
        return nullptr;
    }
    // Filled in only after the checks, so a battle that is returned has both pointers set. It does
    // not own either.
    battle->layer_ = layer;
    battle->craft_ = craft;
    return battle;
}

}  // namespace zvbench
