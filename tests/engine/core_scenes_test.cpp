// Scene stack and the fade through black: which hooks run when, what is cleaned up, and that
// touches are blocked while a fade runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

using namespace eng;

namespace {

// Drives the scene manager through pushes, pops, replacements and fades, and reads the effects
// from scenes that log their hooks, count timer calls and report their own destruction. A scene
// change asked for while another scene is running takes effect on the next frame, so the tests
// step a frame before they look. Clean-up shows in whether the "tick" timer is still scheduled,
// and release in the destroyed flag. Tests that need a scene after the manager drops it hold their
// own reference.
struct ProbeScene : Scene {
    static ProbeScene* create(bool* destroyed = nullptr) {
        ProbeScene* s = createAutoreleased<ProbeScene>();
        // The flag belongs to the test and must outlive the scene, since the destructor writes to
        // it.
        s->destroyed = destroyed;
        s->schedule([s](float) { ++s->ticks; }, "tick", 0.1f);
        return s;
    }
    ~ProbeScene() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        Scene::onEnter();
        log += "enter;";
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log += "entered;";
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log += "leaving;";
    }
    void onExit() override {
        Scene::onExit();
        log += "exit;";
    }
    // Hands over the log and empties it, so each check sees only the hooks that ran since the last
    // one.
    std::string take() {
        std::string s = log;
        log.clear();
        return s;
    }
    std::string log;
    int ticks = 0;
    bool* destroyed = nullptr;
};

struct CountingLayer : Layer {
    void touchesBegan(const std::vector<Touch*>&) override { ++touches; }
    int touches = 0;
};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override { zvtest::resetScenes(); }
    void TearDown() override {
        // The renderer of a test is a local of that test and already gone here, so the manager's
        // pointer is cleared before end() runs.
        SceneManager::instance().setRenderer(nullptr);
        SceneManager::instance().end();
    }
    void frames(int n) { zvtest::stepFrames(n); }
    // Begins and ends the same touch, so no finger stays down to affect a later call.
    void touch() {
        int id = 1;
        float x = 100, y = 100;
        TouchDispatcher& d = SceneManager::instance().getTouchDispatcher();
        d.handleTouchesBegin(1, &id, &x, &y);
        d.handleTouchesEnd(1, &id, &x, &y);
    }
    SceneManager& manager() { return SceneManager::instance(); }
};

}  // namespace

TEST_F(ScenesTest, PushPopAndReplace) {
    bool aGone = false;
    ProbeScene* a = ProbeScene::create(&aGone);
    manager().runWithScene(a);
    EXPECT_EQ(a->take(), "enter;entered;");
    EXPECT_EQ(manager().getRunningScene(), a);

    ProbeScene* b = ProbeScene::create();
    manager().pushScene(b);
    EXPECT_EQ(manager().getRunningScene(), a);  // switches at the next frame
    frames(1);
    EXPECT_EQ(manager().getRunningScene(), b);
    EXPECT_EQ(a->take(), "leaving;exit;");
    EXPECT_EQ(b->take(), "enter;entered;");
    EXPECT_EQ(manager().getSceneStackSize(), 2u);
    // Taken after the switch, so any later difference would come from ticks while a is covered.
    int aTicks = a->ticks;
    frames(30);
    EXPECT_EQ(a->ticks, aTicks);  // underneath: paused, not cleaned up
    EXPECT_EQ(b->ticks, 5);

    // Popping releases the manager's reference; without this one b could not be examined
    // afterwards.
    RefPtr<ProbeScene> keepB(b);
    manager().popScene();
    frames(1);
    EXPECT_EQ(b->take(), "leaving;exit;");
    EXPECT_FALSE(b->isScheduled("tick"));  // popped: cleaned up
    EXPECT_EQ(a->take(), "enter;entered;");
    frames(12);
    // 12 frames are 0.2 s, which adds two ticks to the count from before the push: the same timer
    // went on.
    EXPECT_EQ(a->ticks, aTicks + 2);

    manager().popScene();  // the last scene stays
    frames(1);
    EXPECT_EQ(manager().getRunningScene(), a);

    ProbeScene* c = ProbeScene::create();
    manager().replaceScene(c);
    frames(1);
    EXPECT_EQ(manager().getRunningScene(), c);
    // Nothing but the manager held a, so its pointer must not be used from here on.
    EXPECT_TRUE(aGone);  // replaced: exited, cleaned up and released
    EXPECT_EQ(manager().getSceneStackSize(), 1u);
}

TEST_F(ScenesTest, FadeReplaceRunsTheHooksInOrderAndBlocksTouches) {
    // Declared before the scenes run, because the fade's cover can only show up in the draw-call
    // count when there is a renderer.
    NullRenderDevice device(640, 960);
    Renderer renderer(&device);
    manager().setRenderer(&renderer);

    bool aGone = false;
    // Held here so that the log and the timer can still be read once the fade has let a go.
    RefPtr<ProbeScene> a(ProbeScene::create(&aGone));
    manager().runWithScene(a);
    a->take();
    ProbeScene* b = ProbeScene::create();
    CountingLayer* layer = createAutoreleased<CountingLayer>();
    layer->setTouchEnabled(true);
    b->addChild(layer);

    FadeTransition* fade = FadeTransition::create(1.0f, b);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(FadeTransition::create(1.0f, a), nullptr);  // fading to the running scene
    EXPECT_EQ(FadeTransition::create(1.0f, nullptr), nullptr);
    manager().replaceScene(fade);
    frames(1);
    // Only the first half of each pair has run: a has not exited and b has not finished entering
    // until the fade ends.
    EXPECT_EQ(a->take(), "leaving;");
    EXPECT_EQ(b->take(), "enter;");
    EXPECT_EQ(fade->getOutScene(), a);

    frames(15);  // a quarter through (the fade's clock starts once it is on screen)
    // Darkening takes the first half of the fade, 0.5 s. After 0.25 s the cover is at half of 255,
    // about 128.
    EXPECT_NEAR(fade->getCoverOpacity(), 128, 2);
    EXPECT_EQ(manager().getDrawCalls(), 1u);  // the cover (the probes draw nothing)
    touch();
    EXPECT_EQ(layer->touches, 0);
    frames(15);  // half way: black
    EXPECT_EQ(fade->getCoverOpacity(), 255);
    frames(29);
    // 15 + 15 + 29 = 59 frames since the fade came on screen, one short of the full second, so the
    // fade is still the running scene.
    EXPECT_EQ(manager().getRunningScene(), fade);
    EXPECT_TRUE(b->log.empty());
    frames(1);  // 1.0 s: the fade ends and hands over in the same frame
    EXPECT_EQ(manager().getRunningScene(), b);
    EXPECT_EQ(a->take(), "exit;");
    EXPECT_EQ(b->take(), "entered;");
    EXPECT_EQ(manager().getDrawCalls(), 0u);
    EXPECT_FALSE(a->isScheduled("tick"));  // replaced: cleaned up
    // Gives up the test's reference, the last one if the manager has released its own.
    a = nullptr;
    EXPECT_TRUE(aGone);  // and released by the scene manager
    touch();
    EXPECT_EQ(layer->touches, 1);
}

TEST_F(ScenesTest, FadePushKeepsTheSceneUnderneath) {
    ProbeScene* a = ProbeScene::create();
    manager().runWithScene(a);
    RefPtr<ProbeScene> keepA(a);
    ProbeScene* b = ProbeScene::create();
    manager().pushScene(FadeTransition::create(0.3f, b));
    // One frame for the switch and 18 for the 0.3 s of fading.
    frames(19);
    EXPECT_EQ(manager().getRunningScene(), b);
    EXPECT_EQ(manager().getSceneStackSize(), 2u);
    EXPECT_TRUE(a->isScheduled("tick"));  // pushed under: not cleaned up
    manager().popScene();
    frames(1);
    EXPECT_EQ(manager().getRunningScene(), a);
    // Time spent under b must not count: 6 frames after the return give exactly one more tick.
    int before = a->ticks;
    frames(6);
    EXPECT_EQ(a->ticks, before + 1);
}

TEST_F(ScenesTest, PauseStopsTimersButFramesStillDraw) {
    ProbeScene* a = ProbeScene::create();
    manager().runWithScene(a);
    manager().pause();
    // The frame total keeps growing while paused, which shows that drawing goes on when time for
    // the timers stands still.
    unsigned long drawn = manager().getTotalFrames();
    frames(30);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(manager().getTotalFrames(), drawn + 30);
    manager().resume();
    frames(6);
    EXPECT_EQ(a->ticks, 1);
}
