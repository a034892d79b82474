// Entry points of the native library for the Android host: the load hook, the renderer's
// initialisation with the surface size (only the first call starts the game), frames, touches
// and the activity's pause and resume. All are called on the host's rendering thread.
#include <EGL/egl.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "hosts/common/FrameClock.h"
#include "hosts/common/GameStart.h"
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
        h.device = std::make_unique<eng::GLES2RenderDevice>(0, width, height);
        return;
    }
    std::string error;
    h.offscreen = eng::OffscreenContext::create(width, height, &error);
    if (h.offscreen)
        h.device = std::make_unique<eng::GLES2RenderDevice>(h.offscreen->framebuffer(), width, height);
    else
        h.device = std::make_unique<eng::NullRenderDevice>(width, height);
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
    if (h.runner) return;  // a re-created surface: the game is already running
    if (width <= 0 || height <= 0) return;
    srand48(static_cast<long>(std::time(nullptr)));  // once per launch
    createDevice(h, width, height);
    addGameFacts();
    h.runner = std::make_unique<HostRunner>();
    ++h.launches;
    h.runner->launch(h.device.get(), width, height);
}

void ZV_JNI(nativeRender)(JNIEnv*, jclass) {
    NativeHost& h = host();
    if (h.runner) h.runner->frame(h.clock.frameTime(FrameClock::now()));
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

jint ZV_JNI(nativeLaunchCount)(JNIEnv*, jclass) { return host().launches; }

jstring ZV_JNI(nativeFacts)(JNIEnv* env, jclass) {
    std::string facts = host().runner ? host().runner->facts() : "frames=0 scene=none draw_calls=0";
    return env->NewStringUTF(facts.c_str());
}

}  // extern "C"
