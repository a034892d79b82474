// Any window shape: letterboxed design areas, the visible part, and layers told to lay out again.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

class LetterboxTest : public ::testing::Test {
protected:
    void TearDown() override {
        SceneManager& sm = SceneManager::instance();
        sm.end();
        sm.setLetterboxing(false);
        sm.setFrameSize(640, 960);
        sm.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    }
};

// Counts how often it is asked to lay out again.
class LayoutCounter : public Layer {
public:
    static LayoutCounter* create() {
        auto* l = new LayoutCounter();
        l->init();
        l->autorelease();
        return l;
    }
    void layoutForVisibleArea() override {
        ++layouts;
        Layer::layoutForVisibleArea();
    }
    int layouts = 0;
};

}  // namespace

TEST_F(LetterboxTest, EveryFrameShapeShowsTheWholeDesignAreaCentred) {
    struct Case { float fw, fh; Rect viewport; };
    const Case cases[] = {
        {1280, 720, Rect(400, 0, 480, 720)},     // landscape: bars left and right
        {640, 960, Rect(0, 0, 640, 960)},        // the design shape: no bars
        {1080, 2400, Rect(0, 390, 1080, 1620)},  // taller: bars above and below
        {320, 480, Rect(0, 0, 320, 480)},
    };
    SceneManager& sm = SceneManager::instance();
    sm.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    sm.setLetterboxing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh);
        sm.setFrameSize(c.fw, c.fh);
        const Rect vp = sm.getViewportRect();
        EXPECT_FLOAT_EQ(vp.origin.x, c.viewport.origin.x);
        EXPECT_FLOAT_EQ(vp.origin.y, c.viewport.origin.y);
        EXPECT_FLOAT_EQ(vp.size.width, c.viewport.size.width);
        EXPECT_FLOAT_EQ(vp.size.height, c.viewport.size.height);
        EXPECT_EQ(sm.getVisibleSize(), Size(640, 960));
        EXPECT_EQ(sm.getVisibleOrigin(), Vec2(0, 0));
        // A click in the middle of the window is the middle of the design area.
        const Vec2 centre = sm.convertToGL(Vec2(c.fw / 2, c.fh / 2));
        EXPECT_NEAR(centre.x, 320, 1e-3);
        EXPECT_NEAR(centre.y, 480, 1e-3);
    }
    // The phone's rule is untouched without letterboxing: 1280 x 720 crops to a band.
    sm.setLetterboxing(false);
    sm.setFrameSize(1280, 720);
    EXPECT_FLOAT_EQ(sm.getScaleX(), 2.0f);
    EXPECT_NEAR(sm.getVisibleSize().height, 360, 1e-3);
}

TEST_F(LetterboxTest, ResizesAndDesignChangesAskRunningAndStackedScenesToLayOutAgain) {
    SceneManager& sm = SceneManager::instance();
    sm.end();
    sm.setFrameSize(640, 960);
    sm.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    RefPtr<Scene> below(Scene::create());
    RefPtr<LayoutCounter> under(LayoutCounter::create());
    below->addChild(under.get());
    sm.runWithScene(below.get());
    RefPtr<Scene> top(Scene::create());
    RefPtr<LayoutCounter> shown(LayoutCounter::create());
    top->addChild(shown.get());
    sm.pushScene(top.get());
    sm.drawFrame(0);

    const unsigned generation = sm.getLayoutGeneration();
    sm.setFrameSize(400, 960);
    EXPECT_EQ(shown->layouts, 1);
    EXPECT_EQ(under->layouts, 1);  // popping back must not show the old shape
    sm.setFrameSize(400, 960);     // the same size again: nothing to do
    EXPECT_EQ(shown->layouts, 1);
    sm.setLetterboxing(true);
    EXPECT_EQ(shown->layouts, 2);
    EXPECT_GT(sm.getLayoutGeneration(), generation);
}
