#pragma once
// A clean game state for each test: an empty settings folder of its own, the fixture folder
// as asset root, a 640 x 960 screen. What it changes is put back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/DataModel.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextureCache.h"

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = eng::FileUtils::instance().getAssetRoot();
        savedDir_ = eng::KeyValueStore::instance().getDirectory();
        char pattern[] = "/tmp/zv-state-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir_ = pattern;
        eng::KeyValueStore::instance().setDirectory(dataDir_);
        eng::FileUtils::instance().setAssetRoot(ZV_TEST_FIXTURES);
        eng::SceneManager::instance().setFrameSize(640, 960);
        eng::SceneManager::instance().setDesignResolutionSize(640, 960, eng::ResolutionPolicy::NoBorder);
        DataModel::purgeSharedDataModel();
    }

    void TearDown() override {
        DataModel::purgeSharedDataModel();
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().removeAllTextures();  // pictures of the fixture folder
        eng::FileUtils::instance().setAssetRoot(savedRoot_);
        eng::KeyValueStore::instance().setDirectory(savedDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    static DataModel* model() { return DataModel::sharedDataModel(); }
    static eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

    std::string dataDir_;

private:
    std::string savedRoot_;
    std::string savedDir_;
};
