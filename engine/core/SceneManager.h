#pragma once
// Runs the scenes: the scene stack, the main-loop step, pause, and the mapping between frame
// pixels and design points. One instance for the process (instance()).
//
// Scene switches asked for during a frame (replace, push, pop, the end of a fade) happen at the
// next drawFrame, after the scheduler tick and before drawing.
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"

namespace eng {

class Renderer;
class Scene;

// NoBorder: uniform scale filling the frame, the design area centred and cropped.
// ShowAll: uniform scale showing the whole design area. ExactFit: stretched to the frame.
enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

class SceneManager {
public:
    static SceneManager& instance();

    // --- scenes ---
    // First scene; runs at once. With a scene already running it acts as replaceScene.
    void runWithScene(Scene* scene);
    // Discards the running scene (with clean-up) for `scene`.
    void replaceScene(Scene* scene);
    // Keeps the running scene underneath (paused, not cleaned up).
    void pushScene(Scene* scene);
    // Back to the scene underneath; the popped one is cleaned up. The last scene is never popped.
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    size_t getSceneStackSize() const { return stack_.size(); }
    // True when the last switch discards the outgoing scene (replace, pop) rather than keeping it.
    bool isSendCleanupToScene() const { return sendCleanup_; }
    // Exits every scene and clears scenes, timers, actions and touch handlers (process end, tests).
    void end();

    // --- main loop ---
    // One frame: scheduler tick (unless paused), pending scene switch, draw, autorelease drain.
    void drawFrame(float dt);
    // May be null: logic-only runs skip drawing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Stops the game's timers and actions; frames still draw.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Frame interval the host should keep, in seconds.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // The host stops and starts calling drawFrame around background periods.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned getDrawCalls() const { return drawCalls_; }
    unsigned long getTotalFrames() const { return totalFrames_; }

    // --- geometry ---
    // Size of the drawing surface in pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Desktop windows take any shape: with letterboxing on, a no-border design area that would
    // be cropped is shown whole instead, with bars along the frame's longer side.
    void setLetterboxing(bool on);
    bool isLetterboxing() const { return letterboxing_; }
    // Bumped whenever the frame size or design area changes, so layers anchored to the visible
    // edges can tell they must be placed again.
    unsigned getLayoutGeneration() const { return layoutGeneration_; }
    // Pixels per design point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The design area in frame pixels (origin bottom left); may extend past the frame.
    Rect getViewportRect() const;
    // Window size in design points (the design resolution once set, else the frame size).
    Size getWinSize() const;
    // The part of the design area on screen, and its bottom-left corner.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return 1.0f; }
    // Frame pixels (origin top left) to design points (origin bottom left), and back.
    Vec2 convertToGL(const Vec2& viewPixels) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // --- services ---
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }

private:
    SceneManager();
    ~SceneManager() = delete;  // lives for the whole process
    void setNextScene();
    void updateScale();
    bool cropsDesignArea() const;
    void layoutRunningScenes();
    void registerActionManager();

    Scheduler scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher touchDispatcher_;
    Renderer* renderer_ = nullptr;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool sendCleanup_ = false;

    bool paused_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0;
    unsigned drawCalls_ = 0;
    unsigned long totalFrames_ = 0;

    Size frameSize_{640, 960};
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    bool letterboxing_ = false;
    unsigned layoutGeneration_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace eng
