// Our sprite batch against SDL2's own 2D renderer (its GL ES 2 back end) on the same Mesa GL, in
// the same process and run: 2,000 and 5,000 rotated, tinted 32-px sprites, every one turning
// each frame. The two sides draw alternate frames, so the machine's load falls on both alike;
// each frame is timed on the wall clock and on the main thread's CPU clock, and ends when the
// GPU has finished it (one pixel read back on both sides).
//
//   build/bin/zorvanth-bench --benchmark_filter=BM_PeerSprites
//
// Counters: "ours_us" / "sdl_us" (median wall time of a frame), "wall_x" (SDL's time over
// ours: above 1 we are faster), "ours_spr/cpu_ms" / "sdl_spr/cpu_ms" (sprites per millisecond
// of main-thread CPU up to the frame's hand-over to the driver: the renderer's work and the
// driver's on that thread), "cpu_x" (ours over SDL's) and "cpu_x_with_wait" (the same with the
// CPU the thread spends waiting for the GPU, which neither renderer controls).
//
// SDL draws into a hidden window of its "offscreen" video driver (EGL, no display); where that
// driver has no GL the case is skipped.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

namespace {

constexpr int kWidth = 640, kHeight = 960, kSpriteSize = 32;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A soft round dot, fading to its rim: the same RGBA pixels for both sides.
std::vector<uint8_t> dotPixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kSpriteSize) * kSpriteSize * 4);
    const float c = (kSpriteSize - 1) * 0.5f;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
            uint8_t* p = &px[static_cast<size_t>(y * kSpriteSize + x) * 4];
            const bool inside = d <= 1.0f;
            p[0] = inside ? 255 : 0;
            p[1] = static_cast<uint8_t>(inside ? 255 - static_cast<int>(d * 120) : 0);
            p[2] = static_cast<uint8_t>(inside ? 160 + static_cast<int>(d * 95) : 0);
            p[3] = static_cast<uint8_t>(inside ? 255 - static_cast<int>(d * d * 200) : 0);
        }
    }
    return px;
}

// Where sprite i sits, its tint and its angle in frame f: the same for both sides.
struct SpritePlan {
    float x, y;
    uint8_t r, g, b;
    float spin;  // degrees per frame
};

std::vector<SpritePlan> planSprites(size_t count) {
    std::vector<SpritePlan> plan(count);
    for (size_t i = 0; i < count; ++i) {
        plan[i].x = static_cast<float>((i * 37) % (kWidth - kSpriteSize)) + kSpriteSize * 0.5f;
        plan[i].y = static_cast<float>((i * 53) % (kHeight - kSpriteSize)) + kSpriteSize * 0.5f;
        plan[i].r = static_cast<uint8_t>(128 + (i * 7) % 128);
        plan[i].g = static_cast<uint8_t>(128 + (i * 13) % 128);
        plan[i].b = static_cast<uint8_t>(128 + (i * 29) % 128);
        plan[i].spin = 1.0f + static_cast<float>(i % 9);
    }
    return plan;
}

float angleAt(const SpritePlan& s, int frame) { return std::fmod(s.spin * static_cast<float>(frame), 360.0f); }

// --- SDL2's renderer in a hidden offscreen window ---

class SdlSide {
public:
    static std::unique_ptr<SdlSide> create(std::string* error) {
        std::unique_ptr<SdlSide> side(new SdlSide());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // its best case: draws merged up to a flush
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("SDL video: ") + SDL_GetError();
            return nullptr;
        }
        side->videoUp_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        side->window_ = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!side->window_) {
            *error = std::string("SDL window: ") + SDL_GetError();
            return nullptr;
        }
        side->renderer_ = SDL_CreateRenderer(side->window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!side->renderer_ || SDL_GetRendererInfo(side->renderer_, &info) != 0 ||
            std::string(info.name) != "opengles2") {
            *error = std::string("SDL opengles2 renderer: ") + SDL_GetError();
            return nullptr;
        }
        const std::vector<uint8_t> px = dotPixels();
        side->texture_ = SDL_CreateTexture(side->renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           kSpriteSize, kSpriteSize);
        if (!side->texture_ || SDL_UpdateTexture(side->texture_, nullptr, px.data(), kSpriteSize * 4) != 0) {
            *error = std::string("SDL texture: ") + SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureBlendMode(side->texture_, SDL_BLENDMODE_BLEND);
        return side;
    }

    ~SdlSide() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlSide(const SdlSide&) = delete;
    SdlSide& operator=(const SdlSide&) = delete;

    void drawFrame(const std::vector<SpritePlan>& plan, int frame) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const float half = kSpriteSize * 0.5f;
        for (const SpritePlan& s : plan) {
            SDL_SetTextureColorMod(texture_, s.r, s.g, s.b);
            const SDL_FRect dst{s.x - half, s.y - half, static_cast<float>(kSpriteSize),
                                static_cast<float>(kSpriteSize)};
            SDL_RenderCopyExF(renderer_, texture_, nullptr, &dst, angleAt(s, frame), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer_);
    }

    // Waits for the GPU as our side does: one pixel read back.
    void finishFrame() {
        const SDL_Rect one{0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

    // Lets the other side's context be made current; SDL makes its own current again before
    // its next draw.
    static void release() { SDL_GL_MakeCurrent(nullptr, nullptr); }

private:
    SdlSide() = default;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

// --- ours: one batch of sprites through the scene manager ---

std::vector<eng::Sprite*> buildOurScene(const std::vector<SpritePlan>& plan) {
    const std::vector<uint8_t> px = dotPixels();
    eng::Texture* texture = eng::Texture::createWithData(px.data(), kSpriteSize, kSpriteSize, true);
    eng::Scene* scene = eng::Scene::create();
    eng::SpriteBatch* batch = eng::SpriteBatch::createWithTexture(texture, plan.size());
    scene->addChild(batch);
    std::vector<eng::Sprite*> sprites;
    sprites.reserve(plan.size());
    for (const SpritePlan& s : plan) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        // Our y grows upwards: mirror it so both sides show the same picture.
        sprite->setPosition(s.x, static_cast<float>(kHeight) - s.y);
        sprite->setColor(eng::Color3B(s.r, s.g, s.b));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    eng::SceneManager::instance().runWithScene(scene);
    return sprites;
}

void drawOurFrame(zvbench::RenderSetup& setup, const std::vector<SpritePlan>& plan,
                  const std::vector<eng::Sprite*>& sprites, int frame) {
    // SDL turns clockwise for a positive angle on a y-down screen, as our rotation does.
    for (size_t i = 0; i < plan.size(); ++i) sprites[i]->setRotation(angleAt(plan[i], frame));
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setRenderer(&setup.renderer());
    scenes.drawFrame(zvbench::kFrameTime);
}

// One side's frames: wall time of each, main-thread CPU up to the hand-over to the driver
// (the renderer's own work and the driver's on the calling thread) and with the wait.
struct SideTimes {
    std::vector<double> wall;
    double submitCpu = 0, allCpu = 0;

    template <typename Draw, typename Finish>
    void frame(bool record, Draw draw, Finish finish) {
        const double w = wallSeconds(), c = threadCpuSeconds();
        draw();
        const double submitted = threadCpuSeconds();
        finish();
        if (!record) return;
        const double end = threadCpuSeconds();
        wall.push_back(wallSeconds() - w);
        submitCpu += submitted - c;
        allCpu += end - c;
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_PeerSprites(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::string error;
    std::unique_ptr<SdlSide> sdl = SdlSide::create(&error);
    if (!sdl) {
        state.SkipWithError(error.c_str());
        return;
    }
    SdlSide::release();
    auto ours = zvbench::RenderSetup::createOrSkip(state, zvbench::Backend::GLES2, kWidth, kHeight);
    if (!ours) return;
    const std::vector<SpritePlan> plan = planSprites(count);
    const std::vector<eng::Sprite*> sprites = buildOurScene(plan);

    SideTimes oursTimes, sdlTimes;
    int frame = 0;
    const auto oneEach = [&](bool record) {
        ours->context()->makeCurrent();
        oursTimes.frame(
            record, [&] { drawOurFrame(*ours, plan, sprites, frame); }, [&] { ours->finishFrame(); });
        // SDL makes its own context current before it draws.
        sdlTimes.frame(
            record, [&] { sdl->drawFrame(plan, frame); }, [&] { sdl->finishFrame(); });
        SdlSide::release();
        ++frame;
    };
    for (int i = 0; i < 30; ++i) oneEach(false);
    for (auto _ : state) oneEach(true);

    const double oursMedian = median(oursTimes.wall), sdlMedian = median(sdlTimes.wall);
    state.counters["ours_us"] = oursMedian * 1e6;
    state.counters["sdl_us"] = sdlMedian * 1e6;
    state.counters["wall_x"] = oursMedian > 0 ? sdlMedian / oursMedian : 0;
    const double drawn = static_cast<double>(count) * static_cast<double>(oursTimes.wall.size());
    const auto perCpuMs = [drawn](double cpu) { return cpu > 0 ? drawn / (cpu * 1e3) : 0; };
    state.counters["ours_spr/cpu_ms"] = perCpuMs(oursTimes.submitCpu);
    state.counters["sdl_spr/cpu_ms"] = perCpuMs(sdlTimes.submitCpu);
    state.counters["cpu_x"] = oursTimes.submitCpu > 0 ? sdlTimes.submitCpu / oursTimes.submitCpu : 0;
    state.counters["cpu_x_with_wait"] = oursTimes.allCpu > 0 ? sdlTimes.allCpu / oursTimes.allCpu : 0;

    ours->context()->makeCurrent();
    ours.reset();  // ends the scene while our context is current
    sdl.reset();
}
BENCHMARK(BM_PeerSprites)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
