/*
 * Runs the game in a browser canvas. start() creates the WebGL context, sizes the canvas, then
 * builds the render device and launches the runner on it; after that animationFrame() steps the
 * game by the time since the previous call. fitCanvas() stores both the CSS size and the
 * drawing-buffer size, and the touch and mouse handlers use their ratio to turn page positions
 * into buffer pixels. A hidden tab and a lost context each send the runner to the background, and
 * it comes forward again only once neither holds.
 */
#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/render/ContextReload.h"
#include "engine/render/GLES2RenderDevice.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kMouseTouchId = 0;
// A stalled tab (a debugger, a slow phone) counts as this much game time at most.
constexpr double kMaxFrameSeconds = 0.1;
// Drawing buffers past this many device pixels per CSS pixel cost fill rate and show nothing more.
constexpr double kMaxPixelRatio = 2.0;

// The text arrives as an address in the program's memory, so it must be decoded before JavaScript
// can use it. Without a zvShowMessage hook on the page, nothing is shown.
EM_JS(void, zvShowPageMessage, (const char* text), {
    if (Module.zvShowMessage) Module.zvShowMessage(UTF8ToString(text));
});

EM_JS(double, zvDevicePixelRatio, (), { return window.devicePixelRatio || 1; });

}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// The order matters: the device needs a current context, and both it and the runner take the pixel
// size fitCanvas() has just set. On failure the page shows a message and the destructor still
// frees any context made.
bool WebHost::start() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        zvShowPageMessage("This browser cannot show WebGL, which the game needs to draw.");
        return false;
    }
    // No device exists yet, so this call only sets the sizes and the canvas.
    fitCanvas();
    device_ = std::make_unique<eng::GLES2RenderDevice>(0, pixelW_, pixelH_);
    // A browser may take the context away: textures keep what a reload needs.
    device_->setContextMayBeLost(true);
    if (!runner_.launch(device_.get(), pixelW_, pixelH_)) {
        zvShowPageMessage("The game could not start.");
        return false;
    }
    // Taken after the launch, so loading time is not counted in the first frame's interval.
    lastFrameAt_ = emscripten_get_now();
    return true;
}

// The page lays the canvas out (full screen upright, an upright box between bars in landscape);
// the drawing buffer follows its CSS size at the screen's pixel density.
void WebHost::fitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    // A canvas without layout measures zero; the last good sizes stay in use.
    if (w <= 0 || h <= 0) return;
    // Held between 1 and 2: a 390x844 canvas on a screen of ratio 3 gets a 780x1688 buffer.
    const double ratio = std::min(kMaxPixelRatio, std::max(1.0, zvDevicePixelRatio()));
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    cssW_ = w;
    cssH_ = h;
    // The CSS size is stored before this return because it can change while the pixels do not: 400
    // wide at ratio 2 and 800 wide at ratio 1 both give 800. Setting the canvas size clears it, so
    // that happens only on a real change.
    if (pw == pixelW_ && ph == pixelH_) return;
    pixelW_ = pw;
    pixelH_ = ph;
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    if (device_) {
        device_->setDefaultTargetSize(pw, ph);
        runner_.resize(pw, ph);
    }
}

void WebHost::animationFrame() {
    const double now = emscripten_get_now();
    const double intervalMs = now - lastFrameAt_;
    // Updated even when the frame is skipped below, so skipped time never piles up into one long
    // step.
    lastFrameAt_ = now;
    if (contextLost_ || runner_.isInBackground() || !eng::SceneManager::instance().isAnimating()) return;
    fitCanvas();
    const double dt = std::min(kMaxFrameSeconds, std::max(0.0, intervalMs / 1000.0));
    runner_.frame(static_cast<float>(dt));
    // The statistics get the unclamped interval: after a 250 ms stall the game advances 0.1 s, but
    // 250 is recorded.
    recordFrame(intervalMs, emscripten_get_now() - now);
}

void WebHost::recordFrame(double intervalMs, double workMs) {
    intervals_[ringNext_] = intervalMs;
    works_[ringNext_] = workMs;
    ringNext_ = (ringNext_ + 1) % kWindow;
    // At least 1 from here on, so the divisions below are valid, and a ring not yet full averages
    // only its filled slots. Work times of 4, 6 and 11 ms give a mean of 7 and a worst of 11.
    ringCount_ = std::min(ringCount_ + 1, kWindow);
    double sumI = 0, sumW = 0, worst = 0;
    for (int i = 0; i < ringCount_; ++i) {
        sumI += intervals_[i];
        sumW += works_[i];
        worst = std::max(worst, works_[i]);
    }
    stats_.intervalMs = sumI / ringCount_;
    stats_.workMs = sumW / ringCount_;
    stats_.worstWorkMs = worst;
    stats_.samples = ringCount_;
}

std::string WebHost::facts() const {
    std::string line = runner_.facts();
    char timing[160];
    std::snprintf(
        timing, sizeof timing,
        " frame_ms=%.2f work_ms=%.2f worst_work_ms=%.2f canvas=%dx%d context=%s reloads=%d reload_failures=%d",
        stats_.intervalMs, stats_.workMs, stats_.worstWorkMs, pixelW_, pixelH_, contextLost_ ? "lost" : "ok", reloads_,
        reloadFailures_);
    return line + timing;
}

// Design y grows upward and page y downward, hence the flip against the frame height. With a
// 960-pixel frame filled by a 480-high design, y = 120 is 240 pixels from the bottom, so 720 from
// the top, or 360 CSS pixels at ratio 2.
void WebHost::designToPage(float x, float y, float& pageX, float& pageY) const {
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Rect vp = scenes.getViewportRect();
    const eng::Size win = scenes.getWinSize();
    const double toCss = pixelW_ > 0 ? cssW_ / pixelW_ : 1.0;
    const double px = vp.origin.x + x * vp.size.width / win.width;
    const double py = scenes.getFrameSize().height - (vp.origin.y + y * vp.size.height / win.height);
    // The canvas's own place on the page (the bars in landscape).
    const double left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
    const double top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
    pageX = static_cast<float>(left + px * toCss);
    pageY = static_cast<float>(top + py * toCss);
}

bool WebHost::onTouch(int eventType, const EmscriptenTouchEvent& e) {
    const bool begins = eventType == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool ends = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    const double toPixels = cssW_ > 0 ? pixelW_ / cssW_ : 1.0;
    int ids[FingerIds::kMaxFingers];
    float xs[FingerIds::kMaxFingers], ys[FingerIds::kMaxFingers];
    int count = 0;
    for (int i = 0; i < e.numTouches && count < FingerIds::kMaxFingers; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list also holds fingers that did not change in this event; only changed ones are
        // packed into the arrays.
        if (!t.isChanged) continue;
        const int id = fingers_.idFor(t.identifier, begins);
        if (id < 0) continue;
        ids[count] = id;
        xs[count] = static_cast<float>(t.targetX * toPixels);
        ys[count] = static_cast<float>(t.targetY * toPixels);
        ++count;
        // Released only after its id is copied, so the runner still hears the end under the id it
        // knows.
        if (ends) fingers_.release(t.identifier);
    }
    if (count == 0) return true;
    if (begins) runner_.touchesBegin(count, ids, xs, ys);
    else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) runner_.touchesMove(count, ids, xs, ys);
    else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) runner_.touchesEnd(count, ids, xs, ys);
    else runner_.touchesCancel(count, ids, xs, ys);
    // Claimed: the browser then sends no mouse events of its own for these touches, and no scrolling.
    return true;
}

bool WebHost::onMouse(int eventType, const EmscriptenMouseEvent& e) {
    // Only the main button acts as a finger. Moves pass whatever their button field says, since no
    // button changes in a move.
    if (e.button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    const double toPixels = cssW_ > 0 ? pixelW_ / cssW_ : 1.0;
    const int id = kMouseTouchId;
    float x = static_cast<float>(e.targetX * toPixels), y = static_cast<float>(e.targetY * toPixels);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouseDown_) {
        mouseDown_ = true;
        runner_.touchesBegin(1, &id, &x, &y);
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE && mouseDown_) {
        runner_.touchesMove(1, &id, &x, &y);
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP && mouseDown_) {
        mouseDown_ = false;
        runner_.touchesEnd(1, &id, &x, &y);
    } else {
        // Hovering, a second press or a release without a press is left to the browser.
        return false;
    }
    return true;
}

void WebHost::onVisibility(bool hidden) {
    // A hidden tab is the phone's background: the game saves and pauses, and a battle comes back paused.
    hiddenTab_ = hidden;
    if (hidden) {
        // On return with the context still lost, the runner stays in the background and
        // onContextRestored() brings it forward.
        runner_.enterBackground();
    } else if (!contextLost_) {
        runner_.enterForeground();
        lastFrameAt_ = emscripten_get_now();
    }
}

void WebHost::onContextLost() {
    if (contextLost_) return;
    contextLost_ = true;
    // Nothing can be drawn: as in the background, the game saves and a battle waits paused.
    runner_.enterBackground();
}

void WebHost::onContextRestored() {
    if (!contextLost_ || !device_) return;
    // On failure contextLost_ stays set, so animationFrame() keeps skipping frames.
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const eng::ContextReloadReport report = eng::ContextReload::run(*device_);
    ++reloads_;
    reloadFailures_ += report.failed;
    if (report.failed > 0)
        std::printf("zorvanth: %d pictures could not be made again after the context came back\n", report.failed);
    // Cleared only after the reload, so no frame draws before it has run; failed pictures are
    // counted but do not stop the game from resuming.
    contextLost_ = false;
    if (!hiddenTab_) {
        runner_.enterForeground();
        lastFrameAt_ = emscripten_get_now();
    }
}
