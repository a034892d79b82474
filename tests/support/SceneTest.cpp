/*
 * Puts the shared SceneManager into a known state for each test and drives it frame by frame.
 * Scenes from an earlier test are ended before the sizes are set, and TearDown ends the current
 * ones.
 */
#include "support/SceneTest.h"

#include "engine/core/SceneManager.h"

namespace zvtest {

void resetScenes(float frameWidth, float frameHeight) {
    eng::SceneManager& m = eng::SceneManager::instance();
    m.end();
    m.setFrameSize(frameWidth, frameHeight);
    m.setDesignResolutionSize(640, 960, eng::ResolutionPolicy::NoBorder);
}

void stepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng::SceneManager::instance().drawFrame(dt);
}

eng::RefPtr<eng::Scene> runEmptyScene(float width, float height, eng::Renderer* renderer) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.setFrameSize(width, height);
    scenes.setDesignResolutionSize(width, height, eng::ResolutionPolicy::NoBorder);
    scenes.setRenderer(renderer);
    eng::RefPtr<eng::Scene> scene(eng::Scene::create());
    scenes.runWithScene(scene.get());
    // A zero-length frame lets the scene enter without advancing time.
    scenes.drawFrame(0);
    return scene;
}

void SceneTest::startScene(float frameWidth, float frameHeight) {
    resetScenes(frameWidth, frameHeight);
    scene = eng::Scene::create();
    // The fixture's scene is a raw pointer, so do not use it after end().
    eng::SceneManager::instance().runWithScene(scene);
}

void SceneTest::TearDown() { eng::SceneManager::instance().end(); }

}  // namespace zvtest
