// Placeholder application until the game's own takes over this entry point.
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/KeyValueStore.h"
#include "hosts/common/GameEntry.h"
#include "hosts/common/SampleScene.h"

namespace {

class SampleApp : public eng::Application {
public:
    // The design size is set before the scene is created because SampleLayer::init places its
    // nodes by getWinSize().
    bool applicationDidFinishLaunching() override {
        eng::SceneManager& sm = eng::SceneManager::instance();
        sm.setDesignResolutionSize(640, 960, eng::ResolutionPolicy::NoBorder);
        sm.setAnimationInterval(1.0 / 60.0);
        sm.runWithScene(SampleScene::create());
        return true;
    }
    // Stops frames, the scene and the music, then flushes the key-value store, since a background
    // process may be ended without another call.
    void applicationDidEnterBackground() override {
        eng::SceneManager::instance().stopAnimation();
        eng::SceneManager::instance().pause();
        eng::AudioPlayer::instance().pauseBackgroundMusic();
        eng::KeyValueStore::instance().flush();
    }
    // Undoes the three stops made on entering the background.
    void applicationWillEnterForeground() override {
        eng::AudioPlayer::instance().resumeBackgroundMusic();
        eng::SceneManager::instance().startAnimation();
        eng::SceneManager::instance().resume();
    }
};

}  // namespace

// Returns a new object on each call, and the caller owns it.
eng::Application* createGameApplication() { return new SampleApp(); }
