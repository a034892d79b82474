/*
 * Runs the game for a host: it sets up renderer and application, then passes on frames, touches,
 * size changes and background switches. launch comes first; until then frames and touches are
 * dropped. An optional recorder is told of the same input, so that a run can be written down as it
 * happens. Touches from the screen and from a replay meet in replayTouches, which is the one way
 * to the game's dispatcher.
 */
#include "hosts/common/HostRunner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "app/GameEntry.h"
#include "hosts/common/HostFacts.h"
#include "hosts/common/ReplayRecorder.h"
#include "engine/core/TouchDispatcher.h"

using eng::SceneManager;

namespace {

std::string className(const eng::Node& node) {
    // typeid on a reference to a polymorphic object gives its real class, so a derived layer is
    // named as itself.
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates with malloc; the text has been copied by now, and freeing null
    // after a failure does nothing.
    std::free(demangled);
    if (name.compare(0, 5, "eng::") == 0) name.erase(0, 5);
    return name;
}

}  // namespace

HostRunner::HostRunner() = default;

HostRunner::~HostRunner() {
    // Scenes go before the renderer and the device their textures live on.
    if (launched_) SceneManager::instance().end();
    // The scene manager holds only a plain pointer, so it is cleared before the renderer is
    // destroyed. The application also goes before the renderer.
    SceneManager::instance().setRenderer(nullptr);
    app_.reset();
    renderer_.reset();
}

bool HostRunner::launch(eng::RenderDevice* device, int frameWidth, int frameHeight) {
    if (launched_) return true;
    // Set before anything can fail, so the destructor ends the scene manager after a failed launch
    // too.
    launched_ = true;
    device_ = device;
    renderer_ = std::make_unique<eng::Renderer>(device);
    SceneManager& sm = SceneManager::instance();
    // Renderer and frame size are in place before the application starts, so they are there for
    // whatever it builds on launching.
    sm.setRenderer(renderer_.get());
    sm.setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    app_.reset(createGameApplication());
    if (!app_ || !app_->applicationDidFinishLaunching()) return false;
    return true;
}

void HostRunner::frame(float dt) {
    if (!launched_ || !app_) return;
    SceneManager& sm = SceneManager::instance();
    // While animation is stopped nothing is drawn, counted or recorded, so frames= is the number
    // of frames really run.
    if (!sm.isAnimating()) return;
    sm.drawFrame(dt);
    ++frames_;
    driverMemory_.frameDone(renderer_->drawStatesSeen());
    // Told after the frame, with the same dt, so input reported since the previous call belongs to
    // the frame that just ran.
    if (recorder_) recorder_->frameRan(dt);
}

void HostRunner::resize(int frameWidth, int frameHeight) {
    // A size with no area is ignored, and the last good one stays in force.
    if (frameWidth <= 0 || frameHeight <= 0) return;
    if (recorder_) recorder_->resized(frameWidth, frameHeight);
    // The scene manager fits the design area again; the next frame draws with it.
    SceneManager::instance().setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
}

void HostRunner::touchesBegin(int count, const int* ids, const float* xs, const float* ys) {
    // The flag stops only the screen's touches. A replay calls replayTouches directly and still
    // gets through, so a player's fingers cannot mix with the recorded ones.
    if (!screenTouchesIgnored_) replayTouches(TouchPhase::Begin, count, ids, xs, ys);
}
void HostRunner::touchesMove(int count, const int* ids, const float* xs, const float* ys) {
    if (!screenTouchesIgnored_) replayTouches(TouchPhase::Move, count, ids, xs, ys);
}
void HostRunner::touchesEnd(int count, const int* ids, const float* xs, const float* ys) {
    if (!screenTouchesIgnored_) replayTouches(TouchPhase::End, count, ids, xs, ys);
}
void HostRunner::touchesCancel(int count, const int* ids, const float* xs, const float* ys) {
    if (!screenTouchesIgnored_) replayTouches(TouchPhase::Cancel, count, ids, xs, ys);
}

void HostRunner::replayTouches(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys) {
    if (!launched_) return;
    // Recorded before dispatch, with the coordinates as they came in.
    if (recorder_) recorder_->touched(phase, count, ids, xs, ys);
    eng::TouchDispatcher& touches = SceneManager::instance().getTouchDispatcher();
    switch (phase) {
    case TouchPhase::Begin: touches.handleTouchesBegin(count, ids, xs, ys); break;
    case TouchPhase::Move: touches.handleTouchesMove(count, ids, xs, ys); break;
    case TouchPhase::End: touches.handleTouchesEnd(count, ids, xs, ys); break;
    case TouchPhase::Cancel: touches.handleTouchesCancel(count, ids, xs, ys); break;
    }
}

void HostRunner::enterBackground() {
    // background_ pairs the two calls: a repeated enterBackground, or an enterForeground without
    // one before it, reaches neither the recorder nor the application.
    if (!app_ || background_) return;
    background_ = true;
    if (recorder_) recorder_->switchedBackground(true);
    app_->applicationDidEnterBackground();
}

void HostRunner::enterForeground() {
    if (!app_ || !background_) return;
    background_ = false;
    if (recorder_) recorder_->switchedBackground(false);
    app_->applicationWillEnterForeground();
}

std::string HostRunner::runningLayerName() {
    eng::Scene* scene = SceneManager::instance().getRunningScene();
    if (!scene) return "none";
    // The first child that is a Layer names the screen; a scene without one is named by its own
    // class.
    for (eng::Node* child : scene->getChildren()) {
        if (child && dynamic_cast<eng::Layer*>(child)) return className(*child);
    }
    return className(*scene);
}

std::string HostRunner::facts() const {
    std::string line = "frames=" + std::to_string(frames_);
    appendFact(line, "scene", runningLayerName());
    // Works before launch as well, when there is no renderer and the count is 0.
    appendFact(line, "draw_calls", std::to_string(renderer_ ? renderer_->drawCallsLastFrame() : 0));
    appendHostFacts(line);
    return line;
}
