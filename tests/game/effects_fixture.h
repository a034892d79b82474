/*
 * Gives an effects test a running empty scene on the null device and a temporary folder of
 * generated pictures. SetUp saves the asset root, frame size and design size before it replaces
 * them, because they live in singletons that outlast the test, and TearDown puts them back. In
 * between, a test adds nodes to scene(), moves time on with runFrames() and reads the nodes' state
 * or the device's draw records.
 */
#pragma once
// A headless engine for the effects' logic tests: the null render device, a 640 x 1136 window,
// a running scene, and small generated pictures standing in for the game's images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"
#include "support/TestPictures.h"

namespace effects_test {

using zvtest::writePicture;

class EffectsEngine : public ::testing::Test {
protected:
    static constexpr float kWidth = 640, kHeight = 1136;

    void SetUp() override {
        // mkdtemp writes the finished name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/zv-effects-XXXXXX";
        root_ = mkdtemp(pattern);
        writePicture(root_, "Images/fire.png", 32, 32, 255, 200, 120, 255);
        writePicture(root_, "Images/line.png", 16, 16, 255, 255, 255, 200);
        writePicture(root_, "Images/streak1.png", 64, 16, 255, 255, 255, 255);
        writePicture(root_, "Images/tile.png", 256, 256, 120, 140, 200, 255);
        writePicture(root_, "SpriteSheet/laserSprite.png", 64, 64, 255, 255, 255, 255);
        previousRoot_ = eng::FileUtils::instance().getAssetRoot();
        eng::FileUtils::instance().setAssetRoot(root_);
        // The cache finds textures by picture name, so one left from another asset root could
        // stand in for the file just written.
        eng::TextureCache::instance().removeAllTextures();

        eng::SceneManager& scenes = eng::SceneManager::instance();
        previousFrame_ = scenes.getFrameSize();
        previousDesign_ = scenes.getDesignResolutionSize();
        scene_ = zvtest::runEmptyScene(kWidth, kHeight, &renderer_);
    }

    void TearDown() override {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scene_ = nullptr;
        scenes.end();
        // The scene manager outlives the fixture, while renderer_ is a member of it: the pointer
        // must be cleared before the fixture is destroyed.
        scenes.setRenderer(nullptr);
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().removeAllTextures();
        eng::FileUtils::instance().setAssetRoot(previousRoot_);
        scenes.setFrameSize(previousFrame_.width, previousFrame_.height);
        if (previousDesign_.width > 0)
            scenes.setDesignResolutionSize(previousDesign_.width, previousDesign_.height,
                                           eng::ResolutionPolicy::NoBorder);
        std::system(("rm -rf " + root_).c_str());
    }

    // Runs frames of dt seconds through the scene manager (timers, actions, drawing).
    void runFrames(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) eng::SceneManager::instance().drawFrame(dt);
    }

    eng::Scene* scene() { return scene_.get(); }

    std::string root_, previousRoot_;
    eng::Size previousFrame_, previousDesign_;
    // Order matters here: renderer_ takes the address of device_, so the device is built first and
    // destroyed after it.
    eng::NullRenderDevice device_{static_cast<int>(kWidth), static_cast<int>(kHeight)};
    eng::Renderer renderer_{&device_};
    eng::RefPtr<eng::Scene> scene_;
};

}  // namespace effects_test
