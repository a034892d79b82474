/*
 * Drives the frame loop, the scene stack and the mapping between pixels and design points. Once a
 * scene is running, a change request edits the stack at once but only records the next scene;
 * drawFrame ticks the scheduler, makes the switch, draws, then drains the autorelease pool. The
 * geometry setters recompute the scale and place the scenes again, and the viewport, visible area
 * and touch conversions are all derived from that scale.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/core/FadeTransition.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace eng {

SceneManager& SceneManager::instance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static SceneManager* manager = new SceneManager();
    return *manager;
}

SceneManager::SceneManager() : actionManager_(new ActionManager()) {
    stack_.reserve(8);
    registerActionManager();
    updateScale();
}

void SceneManager::registerActionManager() {
    ActionManager* actions = actionManager_;
    // Actions advance as a scheduler update, so pause, which skips the scheduler tick, stops them
    // as well.
    scheduler_.scheduleUpdate(actions, Scheduler::kSystemPriority, false, [actions](float dt) { actions->update(dt); });
}

// --- scenes ---

void SceneManager::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || next_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    running_ = scene;
    sendCleanup_ = false;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void SceneManager::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    // Drops the stack's reference to the old top at once; if that scene is running, running_ keeps
    // it alive until the switch.
    stack_.back() = scene;
    next_ = scene;
    sendCleanup_ = true;
}

void SceneManager::pushScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
    // The outgoing scene stays on the stack for popScene to enter again, so it must keep its
    // state.
    sendCleanup_ = false;
}

void SceneManager::popScene() {
    if (stack_.size() <= 1) return;  // the bottom scene stays: nothing to show otherwise
    stack_.pop_back();
    next_ = stack_.back();
    sendCleanup_ = true;
}

void SceneManager::setNextScene() {
    // Taken and cleared before any hook runs, so a scene change requested from onEnter or onExit
    // stays pending for the next frame instead of being wiped.
    RefPtr<Scene> next = next_;
    next_ = nullptr;
    if (!next || next == running_) return;
    RefPtr<Scene> old = running_;  // alive until its hooks are done
    bool nextIsTransition = dynamic_cast<FadeTransition*>(next.get()) != nullptr;
    // A fade still draws the outgoing scene, so its exit and clean-up are left to FadeTransition's
    // onExit and cleanup.
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanup_) old->cleanup();
    }
    running_ = next;
    // The scene a fade brought in is already running: its transition entered it.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void SceneManager::end() {
    next_ = nullptr;
    if (running_) {
        // The local reference carries the scene through its exit hooks after running_ is cleared.
        RefPtr<Scene> old = running_;
        running_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    for (auto& scene : stack_)
        if (scene) scene->cleanup();
    stack_.clear();
    touchDispatcher_.removeAllDelegates();
    touchDispatcher_.clearTouches();
    touchDispatcher_.setDispatchEvents(true);
    actionManager_->removeAllActions();
    scheduler_.unscheduleAll();
    // unscheduleAll also removed the action manager's tick; without this, actions of scenes run
    // later would not advance.
    registerActionManager();
    paused_ = false;
    animating_ = true;
    AutoreleasePool::current().drain();
}

// --- main loop ---

void SceneManager::drawFrame(float dt) {
    if (!(dt >= 0)) dt = 0;  // a clock going backwards or NaN advances nothing
    deltaTime_ = dt;
    if (!paused_) scheduler_.update(dt);
    // Outside the pause check, so a scene change still goes through while the game is paused.
    if (next_) setNextScene();
    if (renderer_) {
        // The design area's place on the frame may change between frames (resize, resolution).
        Rect vp = getViewportRect();
        // Floor, not truncation, moves a negative origin outward: -0.5 becomes -1, where a plain
        // cast would give 0.
        renderer_->setProjection(getWinSize(),
                                 IntRect{int(std::floor(vp.origin.x)), int(std::floor(vp.origin.y)),
                                         int(std::lround(vp.size.width)), int(std::lround(vp.size.height))});
        renderer_->beginFrame();
        if (running_) running_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
        drawCalls_ = renderer_->drawCallsLastFrame();
    } else {
        drawCalls_ = 0;
    }
    ++totalFrames_;
    // Last in the frame, so objects auto-released during the tick, the switch or drawing live
    // until drawing is over.
    AutoreleasePool::current().drain();
}

void SceneManager::pause() { paused_ = true; }

void SceneManager::resume() { paused_ = false; }

void SceneManager::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

// --- geometry ---

void SceneManager::setFrameSize(float width, float height) {
    // Written as !(x > 0) so that NaN is refused along with zero and negatives.
    if (!(width > 0) || !(height > 0)) return;
    if (frameSize_.width == width && frameSize_.height == height) return;
    frameSize_ = Size(width, height);
    updateScale();
    layoutRunningScenes();
}

void SceneManager::setLetterboxing(bool on) {
    if (letterboxing_ == on) return;
    letterboxing_ = on;
    updateScale();
    layoutRunningScenes();
}

bool SceneManager::cropsDesignArea() const {
    // Only this combination takes the larger scale in updateScale and so can push part of the
    // design area off the frame.
    return designSize_.width > 0 && policy_ == ResolutionPolicy::NoBorder && !letterboxing_;
}

void SceneManager::layoutRunningScenes() {
    // Raised before the layout calls, so a scene that reads it while being placed sees the new
    // value.
    ++layoutGeneration_;
    // Scenes kept underneath are placed again too: popping back must not show the old shape.
    for (auto& scene : stack_)
        if (scene) scene->layoutForVisibleArea();
    // Between a replace request and the switch, the scene on screen is no longer the stack's top
    // and would be missed by the loop.
    if (running_ && (stack_.empty() || running_ != stack_.back())) running_->layoutForVisibleArea();
}

void SceneManager::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
    layoutRunningScenes();
}

void SceneManager::updateScale() {
    // Until a design size is set, one design point is one pixel.
    if (designSize_.width <= 0 || designSize_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
    // For a 480x320 design on a 1200x640 frame, sx is 2.5 and sy is 2. The larger, 2.5, fills the
    // frame and crops the height; letterboxing takes 2 and leaves bars at the sides.
    case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = letterboxing_ ? std::min(sx, sy) : std::max(sx, sy); break;
    case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
    case ResolutionPolicy::ExactFit:
        scaleX_ = sx;
        scaleY_ = sy;
        break;
    }
}

Rect SceneManager::getViewportRect() const {
    Size win = getWinSize();
    float w = win.width * scaleX_, h = win.height * scaleY_;
    // Centres the scaled area, so a cropped axis gets a negative origin: in the 2.5 case the
    // height is 800 and y is (640 - 800)/2 = -80.
    return Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size SceneManager::getWinSize() const { return designSize_.width > 0 ? designSize_ : frameSize_; }

Size SceneManager::getVisibleSize() const {
    if (!cropsDesignArea()) return getWinSize();
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Vec2 SceneManager::getVisibleOrigin() const {
    if (!cropsDesignArea()) return Vec2();
    Size visible = getVisibleSize();
    // Half the cropped amount lies on each side: 640/2.5 = 256 of 320 points are visible, so the
    // visible area starts at y = 32.
    return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

Vec2 SceneManager::convertToGL(const Vec2& viewPixels) const {
    Rect vp = getViewportRect();
    // Flips y before removing the viewport offset. In the same case a touch at the top, y = 0,
    // becomes 640, then (640 + 80)/2.5 = 288, the top of the visible area (32 + 256).
    float yUp = frameSize_.height - viewPixels.y;
    return Vec2((viewPixels.x - vp.origin.x) / scaleX_, (yUp - vp.origin.y) / scaleY_);
}

Vec2 SceneManager::convertToUI(const Vec2& designPoint) const {
    Rect vp = getViewportRect();
    // Undoes convertToGL in reverse order: scale and offset first, the flip last.
    float yUp = designPoint.y * scaleY_ + vp.origin.y;
    return Vec2(designPoint.x * scaleX_ + vp.origin.x, frameSize_.height - yUp);
}

}  // namespace eng
