#pragma once
// The game launched headless on the null render device with its real assets: the main menu is
// running, the settings live in a scratch folder, sounds are recorded by the null audio player.
// Helpers run game time, press buttons with real touches and find the screen on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "engine/base/Ref.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace menu_test {

class GameLaunch : public ::testing::Test {
protected:
    // Frame size of the launch; tall tests change it before SetUp.
    float frameWidth = 640, frameHeight = 960;

    void SetUp() override {
        char pattern[] = "/tmp/zv-menus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir_ = pattern;
        savedRoot_ = eng::FileUtils::instance().getAssetRoot();
        savedDir_ = eng::KeyValueStore::instance().getDirectory();
        eng::FileUtils::instance().setAssetRoot(ZV_DEFAULT_ASSET_ROOT);
        eng::KeyValueStore::instance().setDirectory(dataDir_);
        DataModel::purgeSharedDataModel();
        eng::AudioPlayer::instance().clearRecordedEvents();
        srand48(8);
    }

    void TearDown() override {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.resume();
        if (DataModel* model = DataModel::sharedDataModel()) model->clearData();
        scenes.end();
        scenes.setRenderer(nullptr);
        eng::AutoreleasePool::current().drain();
        DataModel::purgeSharedDataModel();
        app_.reset();
        eng::TextureCache::instance().removeAllTextures();
        eng::FileUtils::instance().setAssetRoot(savedRoot_);
        eng::KeyValueStore::instance().setDirectory(savedDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // What a previous run left in the store, then the launch itself (main menu running).
    void launch() {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setRenderer(&renderer_);
        scenes.setFrameSize(frameWidth, frameHeight);
        app_ = std::make_unique<GameApp>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        run(0.5f);
    }

    // A saved game in the store, as a mission left behind would have written it.
    static void storeSavedGame(int mission, const char* difficulty) {
        eng::KeyValueStore& store = eng::KeyValueStore::instance();
        store.setIntegerForKey("gameMission", mission);
        store.setStringForKey("gameDifficulty", difficulty);
        store.setIntegerForKey("checkPointFighterLife", 2);
        store.setIntegerForKey("checkPointFighterBomb", 1);
        store.setIntegerForKey("checkPointFighterWeaponType", 2);
        store.setIntegerForKey("checkPointFighterWeaponUpgrade", 3);
        store.setIntegerForKey("checkPointTotalScore", 4321);
        store.flush();
    }

    static void run(float seconds, float dt = 1.0f / 60) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) eng::SceneManager::instance().drawFrame(dt);
    }

    // A finger at design point p (this tests' frames show the design area unscaled or
    // letter-free, so pixels follow from the scene manager's own conversion).
    static void touch(int phase, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 px = eng::SceneManager::instance().convertToUI(p);
        eng::TouchDispatcher& d = eng::SceneManager::instance().getTouchDispatcher();
        if (phase == 0) d.handleTouchesBegin(1, &id, &px.x, &px.y);
        else if (phase == 1) d.handleTouchesMove(1, &id, &px.x, &px.y);
        else d.handleTouchesEnd(1, &id, &px.x, &px.y);
    }
    static void tap(const eng::Vec2& p) {
        touch(0, p);
        touch(2, p);
    }
    static void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 8) {
        touch(0, from);
        for (int i = 1; i <= steps; ++i) touch(1, from + (to - from) * (static_cast<float>(i) / steps));
        touch(2, to);
    }
    // The centre of a node on screen.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width * 0.5f, s.height * 0.5f));
    }
    static void tapItem(const eng::Node* item) { tap(centreOf(item)); }

    // The first layer of the running scene as T (null when it is another screen); a running
    // fade counts as the screen it brings in.
    template <typename T>
    static T* top() {
        eng::Scene* scene = eng::SceneManager::instance().getRunningScene();
        if (auto* fade = dynamic_cast<eng::FadeTransition*>(scene)) scene = fade->getInScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    static bool fading() {
        return dynamic_cast<eng::FadeTransition*>(eng::SceneManager::instance().getRunningScene()) != nullptr;
    }
    static float fadeDuration() {
        auto* fade = dynamic_cast<eng::FadeTransition*>(eng::SceneManager::instance().getRunningScene());
        return fade ? fade->getDuration() : -1;
    }

    static int audioEvents(const char* what, const char* file = nullptr) {
        int n = 0;
        for (const auto& e : eng::AudioPlayer::instance().recordedEvents())
            n += (e.what == what && (!file || e.file == file)) ? 1 : 0;
        return n;
    }
    static float lastAudioValue(const char* what) {
        float v = -1;
        for (const auto& e : eng::AudioPlayer::instance().recordedEvents())
            if (e.what == what) v = e.value;
        return v;
    }

    static DataModel* model() { return DataModel::sharedDataModel(); }
    static eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

    std::unique_ptr<GameApp> app_;
    std::string dataDir_;

private:
    std::string savedRoot_, savedDir_;
    eng::NullRenderDevice device_{640, 1136};
    eng::Renderer renderer_{&device_};
};

}  // namespace menu_test
