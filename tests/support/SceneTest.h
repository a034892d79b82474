#pragma once
// The scene manager reset for an engine test: no scenes left from an earlier test, the 640 x 960
// design area, and frames stepped through the real frame loop.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace eng {
class Renderer;
}

namespace zvtest {

// Ends every scene and shows the 640 x 960 design area (no-border) in a frame of the given size.
void resetScenes(float frameWidth = 640, float frameHeight = 960);
// Steps n frames of dt seconds through the scene manager (timers, actions, drawing).
void stepFrames(int n, float dt = 1.0f / 60);

// Shows a width x height design area in a frame of the same size, draws through `renderer`, and
// runs a fresh empty scene, drawn once so it has entered.
eng::RefPtr<eng::Scene> runEmptyScene(float width, float height, eng::Renderer* renderer);

// A running empty scene; its scenes end after each test.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { startScene(); }
    void TearDown() override;
    // Resets the scene manager and runs a fresh empty scene in `scene`.
    void startScene(float frameWidth = 640, float frameHeight = 960);
    void frames(int n, float dt = 1.0f / 60) { stepFrames(n, dt); }

    eng::Scene* scene = nullptr;
};

}  // namespace zvtest
