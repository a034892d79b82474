// Entry points of the native library for the Android host: the load hook, the renderer's
// initialisation with the surface size (only the first call starts the game; later ones come
// with a new GL context, so everything on the GPU is made again, at the new size), frames,
// touches and the activity's pause and resume. All are called on the host's rendering thread.
#include <EGL/egl.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ContextReload.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "hosts/common/FrameClock.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostLaunch.h"
#include "hosts/common/HostRunner.h"

namespace {

struct NativeHost {
    JavaVM* vm = nullptr;
    std::unique_ptr<eng::OffscreenContext> offscreen;
    std::unique_ptr<eng::RenderDevice> device;
    std::unique_ptr<HostRunner> runner;
    int launches = 0;
    // Frames advance by the real time between them (phones run at 60, 90 or 120 Hz, or slower).
    FrameClock clock;
    std::vector<int> ids;
    std::vector<float> xs, ys;
    eng::GLES2RenderDevice* gl = nullptr;  // the device when it draws with GL
    bool onSurface = false;                // GL on the surface's context (not the stand-in)
    int reloads = 0;
    eng::ContextReloadReport lastReload;
    float fixedFrameTime = 0;  // 0: not fixed
};

// Never destroyed: the process ends with the game, and the engine's singletons may be gone first.
NativeHost& host() {
    static NativeHost* h = new NativeHost();
    return *h;
}

// The surface's GL context when the host made one current; otherwise an offscreen one
// (desktop JVM), and the null device when even that is missing.
void createDevice(NativeHost& h, int width, int height) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        auto gl = std::make_unique<eng::GLES2RenderDevice>(0, width, height);
        h.gl = gl.get();
        h.device = std::move(gl);
        h.onSurface = true;
        return;
    }
    std::string error;
    h.offscreen = eng::OffscreenContext::create(width, height, &error);
    if (h.offscreen) {
        auto gl = std::make_unique<eng::GLES2RenderDevice>(h.offscreen->framebuffer(), width, height);
        h.gl = gl.get();
        h.device = std::move(gl);
    } else {
        h.device = std::make_unique<eng::NullRenderDevice>(width, height);
    }
}

// The context a new surface draws with. On a device the system made it and it is current;
// unless it is the kept old one, the old one went with every name in it. The offscreen
// stand-in is made again only when it was dropped or has the wrong size, as a kept context
// would survive. True when the context is new.
bool takeNewContext(NativeHost& h, int width, int height) {
    if (h.onSurface) return eglGetCurrentContext() != EGL_NO_CONTEXT && !h.gl->ownBuffersAlive();
    if (h.offscreen && h.offscreen->width() == width && h.offscreen->height() == height) return false;
    h.offscreen.reset();
    h.offscreen = eng::OffscreenContext::create(width, height);
    // Without a context GL calls do nothing: frames run undrawn until a surface comes.
    h.gl->setDefaultFramebuffer(h.offscreen ? h.offscreen->framebuffer() : 0);
    return h.offscreen != nullptr;
}

void surfaceCreatedAgain(NativeHost& h, int width, int height) {
    if (h.gl) {
        if (takeNewContext(h, width, height)) {
            h.lastReload = eng::ContextReload::run(*h.gl);
            ++h.reloads;
        }
        h.gl->setDefaultTargetSize(width, height);
    } else if (auto* null = dynamic_cast<eng::NullRenderDevice*>(h.device.get())) {
        null->setDefaultTargetSize(width, height);
    }
    h.runner->resize(width, height);
}

// ZORVANTH_SEED fixes the launch's seed for runs that must repeat (the JVM harness compares
// frames of two runs); without it the launch is seeded from the clock.
HostOptions launchSeeding() {
    HostOptions options;
    const char* fixed = std::getenv("ZORVANTH_SEED");
    char* end = nullptr;
    const long seed = fixed ? std::strtol(fixed, &end, 10) : 0;
    if (fixed && *fixed && end && !*end) {
        options.seed = seed;
        options.seedGiven = true;
    }
    return options;
}

// ZORVANTH_FRAME_TIME (above 0, at most 1): the seconds every frame advances, for runs that
// must repeat whatever the machine's speed; 0 when not set.
float fixedFrameTime() {
    const char* fixed = std::getenv("ZORVANTH_FRAME_TIME");
    char* end = nullptr;
    const float seconds = fixed ? std::strtof(fixed, &end) : 0;
    if (fixed && *fixed && end && !*end && seconds > 0 && seconds <= 1) return seconds;
    return 0;
}

// Copies Java arrays into reused buffers; false when they disagree in length.
bool readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, NativeHost& h) {
    if (!ids || !xs || !ys) return false;
    jsize n = env->GetArrayLength(ids);
    if (n != env->GetArrayLength(xs) || n != env->GetArrayLength(ys) || n <= 0) return false;
    h.ids.resize(n);
    h.xs.resize(n);
    h.ys.resize(n);
    env->GetIntArrayRegion(ids, 0, n, h.ids.data());
    env->GetFloatArrayRegion(xs, 0, n, h.xs.data());
    env->GetFloatArrayRegion(ys, 0, n, h.ys.data());
    return true;
}

}  // namespace

#define ZV_JNI(name) JNIEXPORT JNICALL Java_org_zorvanth_ZorvanthRenderer_##name

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host().vm = vm;
    return JNI_VERSION_1_4;
}

void ZV_JNI(nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    NativeHost& h = host();
    if (width <= 0 || height <= 0) return;
    if (h.runner) {
        // A re-created surface: the game is already running and only its drawing comes back.
        surfaceCreatedAgain(h, width, height);
        return;
    }
    HostOptions seeding = launchSeeding();
    seedLaunch(seeding);
    h.fixedFrameTime = fixedFrameTime();
    createDevice(h, width, height);
    // The system takes a paused surface's context away: keep what a reload needs.
    h.device->setContextMayBeLost(true);
    addGameFacts();
    h.runner = std::make_unique<HostRunner>();
    ++h.launches;
    h.runner->launch(h.device.get(), width, height);
}

void ZV_JNI(nativeRender)(JNIEnv*, jclass) {
    NativeHost& h = host();
    if (h.runner) h.runner->frame(h.fixedFrameTime > 0 ? h.fixedFrameTime : h.clock.frameTime(FrameClock::now()));
}

void ZV_JNI(nativeTouchesBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    int i = id;
    float fx = x, fy = y;
    if (host().runner) host().runner->touchesBegin(1, &i, &fx, &fy);
}

void ZV_JNI(nativeTouchesEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    int i = id;
    float fx = x, fy = y;
    if (host().runner) host().runner->touchesEnd(1, &i, &fx, &fy);
}

void ZV_JNI(nativeTouchesMove)(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    NativeHost& h = host();
    if (h.runner && readTouches(env, ids, xs, ys, h))
        h.runner->touchesMove(static_cast<int>(h.ids.size()), h.ids.data(), h.xs.data(), h.ys.data());
}

void ZV_JNI(nativeTouchesCancel)(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    NativeHost& h = host();
    if (h.runner && readTouches(env, ids, xs, ys, h))
        h.runner->touchesCancel(static_cast<int>(h.ids.size()), h.ids.data(), h.xs.data(), h.ys.data());
}

void ZV_JNI(nativeOnPause)(JNIEnv*, jclass) {
    if (host().runner) host().runner->enterBackground();
    host().clock.restart();  // the time away is not play
}

void ZV_JNI(nativeOnResume)(JNIEnv*, jclass) {
    if (host().runner) host().runner->enterForeground();
}

jboolean ZV_JNI(nativeLoseContext)(JNIEnv*, jclass) {
    NativeHost& h = host();
    if (!h.offscreen) return JNI_FALSE;  // a surface's context is the system's to drop
    h.offscreen.reset();
    return JNI_TRUE;
}

jbyteArray ZV_JNI(nativeReadPixels)(JNIEnv* env, jclass) {
    NativeHost& h = host();
    if (!h.gl || (!h.offscreen && eglGetCurrentContext() == EGL_NO_CONTEXT)) return nullptr;
    const int w = h.gl->defaultTargetWidth(), ht = h.gl->defaultTargetHeight();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(ht) * 4);
    h.gl->bindFramebuffer(0);
    if (!h.gl->readPixels(eng::IntRect{0, 0, w, ht}, rgba.data())) return nullptr;
    jbyteArray out = env->NewByteArray(static_cast<jsize>(rgba.size()));
    if (out)
        env->SetByteArrayRegion(out, 0, static_cast<jsize>(rgba.size()), reinterpret_cast<const jbyte*>(rgba.data()));
    return out;
}

jstring ZV_JNI(nativeReloadReport)(JNIEnv* env, jclass) {
    NativeHost& h = host();
    eng::ContextReloadReport live;
    if (h.device) live = eng::ContextReload::countLive(*h.device);
    const eng::ContextReloadReport& r = h.lastReload;
    std::string line = "reloads=" + std::to_string(h.reloads) + " textures=" + std::to_string(r.textures) + "/" +
                       std::to_string(live.textures) + " programs=" + std::to_string(r.programs) + "/" +
                       std::to_string(live.programs) + " framebuffers=" + std::to_string(r.framebuffers) + "/" +
                       std::to_string(live.framebuffers) + " failed=" + std::to_string(r.failed);
    return env->NewStringUTF(line.c_str());
}

jint ZV_JNI(nativeLaunchCount)(JNIEnv*, jclass) { return host().launches; }

jstring ZV_JNI(nativeFacts)(JNIEnv* env, jclass) {
    std::string facts = host().runner ? host().runner->facts() : "frames=0 scene=none draw_calls=0";
    return env->NewStringUTF(facts.c_str());
}

}  // extern "C"
