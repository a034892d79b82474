/*
 * Starts a whole game for each test and takes it down again, leaving the process-wide singletons
 * ready for the next one. SetUp points the key-value store at a new scratch folder before it
 * purges the data model, so a model made afterwards starts without earlier settings. It then
 * launches the runner and lets ten frames pass. Tests move the game on through battle and frames,
 * and TearDown puts the store's former folder back.
 */
#pragma once
// The game launched through HostRunner on the null render device, as the hosts launch it, with
// its settings in a scratch folder; helpers start a battle and run frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/TextureCache.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"

namespace host_test {

class HostGame : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zv-host-XXXXXX";
        // mkdtemp writes the real name over the X's, so the pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir_ = pattern;
        savedDir_ = eng::KeyValueStore::instance().getDirectory();
        eng::KeyValueStore::instance().setDirectory(dataDir_);
        DataModel::purgeSharedDataModel();
        srand48(5);
        device_ = std::make_unique<eng::NullRenderDevice>(640, 960);
        runner_ = std::make_unique<HostRunner>();
        ASSERT_TRUE(runner_->launch(device_.get(), 640, 960));
        frames(10);
    }

    void TearDown() override {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.resume();
        if (DataModel* model = DataModel::sharedDataModel()) model->clearData();
        runner_.reset();
        GameApp::setDesktop(false);
        // Pooled objects and cached textures go while device_ still exists; it is destroyed with
        // the fixture, after TearDown.
        eng::AutoreleasePool::current().drain();
        DataModel::purgeSharedDataModel();
        eng::TextureCache::instance().removeAllTextures();
        eng::KeyValueStore::instance().setDirectory(savedDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    void battle(const char* difficulty = "easy", int mission = 1) {
        HostOptions options;
        options.difficulty = difficulty;
        options.mission = mission;
        // A failed assertion returns from this helper only; the calling test runs on unless it
        // checks HasFatalFailure.
        ASSERT_TRUE(startBattle(options));
        frames(30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner_->frame(1.0f / 60);
    }
    static DataModel* model() { return DataModel::sharedDataModel(); }

    std::unique_ptr<eng::NullRenderDevice> device_;
    std::unique_ptr<HostRunner> runner_;
    std::string dataDir_, savedDir_;
};

}  // namespace host_test
