// The browser's entry: the settings folder lives in the browser's persistent storage (mounted
// and read back by the page before main runs), the assets in the preloaded package. Exposes a
// few calls to the page: its facts line, the frame timings, design points to page pixels.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostLaunch.h"
#include "hosts/common/HostOptions.h"
#include "hosts/web/WebHost.h"

namespace {

// Where the page mounts the persistent folder and the asset package.
constexpr const char* kDataDir = "/data/zorvanth";
constexpr const char* kAssetRoot = "/assets";

WebHost* g_host = nullptr;
std::string g_text;

// Copies the settings folder to IndexedDB after every save (the page queues overlapping ones).
EM_JS(void, zvPersistStore, (), {
    if (Module.zvPersist) Module.zvPersist();
});

EM_BOOL touchCallback(int type, const EmscriptenTouchEvent* e, void*) { return g_host->onTouch(type, *e); }
EM_BOOL mouseCallback(int type, const EmscriptenMouseEvent* e, void*) { return g_host->onMouse(type, *e); }
EM_BOOL visibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_host->onVisibility(e->hidden != 0);
    return EM_FALSE;
}
EM_BOOL contextLostCallback(int, const void*, void*) {
    g_host->onContextLost();
    return EM_TRUE;  // claimed: only then does the browser give the context back
}
EM_BOOL contextRestoredCallback(int, const void*, void*) {
    g_host->onContextRestored();
    return EM_TRUE;
}
const char* beforeUnloadCallback(int, const void*, void*) {
    // Leaving the page saves like going to the background; no question is asked.
    g_host->onVisibility(true);
    return nullptr;
}

void registerInput() {
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, touchCallback);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, touchCallback);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, mouseCallback);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityCallback);
    emscripten_set_beforeunload_callback(nullptr, beforeUnloadCallback);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, contextLostCallback);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, contextRestoredCallback);
}

void frameCallback() { g_host->animationFrame(); }

}  // namespace

extern "C" {

// The facts line of the other hosts, with the frame timings added.
EMSCRIPTEN_KEEPALIVE const char* zv_facts() {
    g_text = g_host ? g_host->facts() : std::string("not started");
    return g_text.c_str();
}

// "x y": the page pixel (CSS, from the top left of the page) of a design point.
EMSCRIPTEN_KEEPALIVE const char* zv_design_to_page(float x, float y) {
    float px = 0, py = 0;
    if (g_host) g_host->designToPage(x, y, px, py);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", px, py);
    g_text = text;
    return g_text.c_str();
}

// The stored text of one setting ("" when unset).
EMSCRIPTEN_KEEPALIVE const char* zv_setting(const char* key) {
    g_text = eng::KeyValueStore::instance().getStringForKey(key ? key : "");
    return g_text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    // The page passes ?seed=N&difficulty=NAME&mission=N on as options; bad ones start the menu.
    HostOptions options;
    std::string message;
    if (parseHostOptions(HostKind::Desktop, argc, argv, options, message) != ParseResult::Run) {
        std::printf("zorvanth: page options ignored: %s\n", message.substr(0, message.find('\n')).c_str());
        options = HostOptions{};
    }
    adoptLaunchOptions(options);
    eng::FileUtils::instance().setAssetRoot(kAssetRoot);
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    store.setDirectory(kDataDir);
    store.setFlushListener([] { zvPersistStore(); });
    // The sound device opens now; the page resumes it on the first touch, as browsers require.
    eng::AudioPlayer::instance().setBackend(eng::createDefaultAudioBackend());

    static WebHost host;
    g_host = &host;
    if (!host.start()) return 1;
    if (battleAsked(options) && !startBattle(options)) std::printf("zorvanth: the battle could not be set up\n");
    registerInput();
    // requestAnimationFrame: the engine frame runs at the screen's pace with the real frame time.
    emscripten_set_main_loop(frameCallback, 0, EM_FALSE);
    return 0;
}
