/*
 * Runs a timed scene change as a scene that stands in for the incoming one. Entering it blocks
 * touches, enters the incoming scene and starts the per-frame update, which adds up time until
 * finish asks the SceneManager to replace the fade with that scene. The switch then calls onExit,
 * which reopens touches and exits the outgoing scene, and cleanup. Meanwhile visit draws one of
 * the two scenes under a coloured quad.
 */
#include "engine/core/FadeTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

namespace eng {

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new FadeTransition();
    return autoreleaseIfInit(t, t->initWithDuration(duration, scene, color));
}

FadeTransition::FadeTransition() = default;
FadeTransition::~FadeTransition() = default;

bool FadeTransition::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    Scene* running = SceneManager::instance().getRunningScene();
    if (!scene || scene == running || !Scene::init()) return false;
    inScene_ = scene;
    outScene_ = running;
    color_ = color;
    duration_ = duration > 0 ? duration : 0;
    return true;
}

float FadeTransition::getProgress() const {
    // With no duration there is no ratio to take, so progress jumps from 0 to 1 once finish has
    // run.
    if (duration_ <= 0) return finished_ ? 1.0f : 0.0f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

uint8_t FadeTransition::getCoverOpacity() const {
    float p = getProgress();
    // Rises to full at the midpoint and falls again: progress 0.25 gives 0.5, or 128 after
    // rounding 127.5; 0.5 gives 255; 0.75 gives 128.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
}

void FadeTransition::onEnter() {
    Scene::onEnter();
    SceneManager& manager = SceneManager::instance();
    manager.getTouchDispatcher().setDispatchEvents(false);
    // Remembered now: the switch that ends the fade is always a replace.
    cleanupOutScene_ = manager.isSendCleanupToScene();
    elapsed_ = 0;
    finished_ = false;
    if (outScene_) outScene_->onExitTransitionDidStart();
    // Entered here, so setNextScene later finds it running and doesn't enter it twice.
    if (!inScene_->isRunning()) inScene_->onEnter();
    scheduleUpdate();
}

void FadeTransition::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_) finish();
}

void FadeTransition::finish() {
    // Set before the request, because onExit and cleanup read it to tell a completed fade from an
    // interrupted one.
    finished_ = true;
    unscheduleUpdate();
    SceneManager::instance().replaceScene(inScene_.get());
}

void FadeTransition::onExit() {
    // Keeps the members usable to the end even if a hook drops another reference to this fade.
    RefPtr<FadeTransition> keep(this);
    Scene::onExit();
    SceneManager::instance().getTouchDispatcher().setDispatchEvents(true);
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Cut short by another scene change: the incoming scene leaves again.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void FadeTransition::cleanup() {
    Scene::cleanup();
    // setNextScene leaves the outgoing scene alone when a fade comes in, so its clean-up falls to
    // the fade. A pushed fade skips it, as that scene is still on the stack.
    if (cleanupOutScene_ && outScene_) outScene_->cleanup();
    if (!finished_ && inScene_) inScene_->cleanup();
}

void FadeTransition::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // The scenes swap exactly when the cover is opaque, which hides the cut.
    Scene* shown = getProgress() < 0.5f ? outScene_.get() : inScene_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    uint8_t alpha = getCoverOpacity();
    if (alpha == 0) return;

    // Cover the whole visible area, whatever part of the design area it shows.
    const SceneManager& manager = SceneManager::instance();
    Size win = manager.getWinSize();
    Vec2 vo = manager.getVisibleOrigin();
    Size vs = manager.getVisibleSize();
    float x0 = std::min(0.0f, vo.x), y0 = std::min(0.0f, vo.y);
    float x1 = std::max(win.width, vo.x + vs.width), y1 = std::max(win.height, vo.y + vs.height);
    Color4B c(color_.r, color_.g, color_.b, alpha);
    Quad q;
    q.bl = Vertex{x0, y0, c, 0, 0};
    q.br = Vertex{x1, y0, c, 1, 0};
    q.tl = Vertex{x0, y1, c, 0, 1};
    q.tr = Vertex{x1, y1, c, 1, 1};
    renderer.drawQuads(nullptr, nullptr, blend::straightAlpha(), &q, 1);
}

}  // namespace eng
