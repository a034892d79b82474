// The frame loop of a busy scene allocates nothing once warmed up.
#include <gtest/gtest.h>

#include <vector>

#include "support/AllocationCounter.h"
#include "support/SceneTest.h"
#include "engine/actions/Actions.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Measures heap allocations while the engine does work it should be ready for. Each test resets
// the shared SceneManager, builds a scene and gets it ready by warm-up frames, a reservation or an
// earlier use of the same record. It then repeats the work inside an AllocationScope and copies
// the count out before the scope closes, so the checks that follow are not counted. Further checks
// prove that actions, timers and touches really ran, since an idle scene would also report zero.
struct Shuffler : Node {
    // Steps of 7 modulo 13 visit all 13 values (0, 7, 1, 8, 2 and so on), so the z order changes
    // on every update and the layer's children keep needing a new order.
    void update(float) override { setZOrder((getZOrder() + 7) % 13); }
};

struct TouchLayer : Layer {
    // Adds up touches, not calls; with the single finger used below the two are equal.
    void touchesMoved(const std::vector<Touch*>& t) override { moves += static_cast<int>(t.size()); }
    int moves = 0;
};

}  // namespace

TEST(FrameAllocations, BusySceneAllocatesNothingAfterWarmUp) {
    zvtest::resetScenes();
    SceneManager& m = SceneManager::instance();
    NullRenderDevice device(640, 960);
    Renderer renderer(&device);
    m.setRenderer(&renderer);

    Scene* scene = Scene::create();
    m.runWithScene(scene);
    TouchLayer* layer = createAutoreleased<TouchLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);

    int callbacks = 0, timerCalls = 0;
    for (int i = 0; i < 200; ++i) {
        Node* n = (i % 10 == 0) ? new Shuffler() : new Node();
        n->autorelease();
        layer->addChild(n, i % 5);
        // One pass lasts 0.85 to 0.91 s, depending on i % 7, and calls back once near 0.2 s. Over
        // the 360 frames (6 s) that is about 7 calls a node, or 1400 in all, well above the 1000
        // checked below.
        n->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.2f + 0.01f * (i % 7), Vec2(5, 0)), CallFunc::create([&callbacks] { ++callbacks; }),
            EaseInOut::create(RotateTo::create(0.3f, 180.0f * (i % 3)), 2.0f),
            EaseSineOut::create(ScaleTo::create(0.1f, 1.5f, 0.5f)), DelayTime::create(0.05f),
            MoveBy::create(0.2f, Vec2(-5, 0)))));
        n->runAction(Speed::create(RepeatForever::create(Blink::create(0.5f, 3)), 1.5f));
        // Ten calls a second for 6 s on 200 nodes gives about 12000, enough for the timer check
        // even without "burst".
        n->schedule([&timerCalls](float) { ++timerCalls; }, "fire", 0.1f);
        n->schedule([&timerCalls](float) { ++timerCalls; }, "burst", 0.15f, kRepeatForever, 0.3f);
        if (i % 10 == 0) n->scheduleUpdate();
    }

    int id = 1;
    float x = 100, y = 100;
    TouchDispatcher& touches = m.getTouchDispatcher();
    // The finger goes down once and stays down through both loops, so that each later move belongs
    // to a touch in progress.
    touches.handleTouchesBegin(1, &id, &x, &y);
    // One second of warm-up is longer than the longest sequence (0.91 s), so each repeating action
    // has wrapped around at least once before counting starts.
    for (int i = 0; i < 60; ++i) {
        m.drawFrame(1.0f / 60);
        touches.handleTouchesMove(1, &id, &x, &y);
    }

    {
        // The counter must see allocations, or a zero below proves nothing.
        zvtest::AllocationScope probe;
        std::vector<int> v;
        v.reserve(static_cast<size_t>(id) + 16);
        ASSERT_GE(probe.count(), 1u);
    }

    size_t allocations = 0;
    {
        zvtest::AllocationScope scope;
        for (int i = 0; i < 300; ++i) {
            // The finger really travels here, one unit a frame; in the warm-up it stayed in place.
            x += 1;
            m.drawFrame(1.0f / 60);
            touches.handleTouchesMove(1, &id, &x, &y);
        }
        allocations = scope.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(callbacks, 1000);
    EXPECT_GT(timerCalls, 10000);
    // 60 warm-up moves and 300 measured ones, one touch in each.
    EXPECT_EQ(layer->moves, 360);

    touches.handleTouchesEnd(1, &id, &x, &y);
    // The renderer and its device live on this test's stack, so the manager must let go of them
    // before they are destroyed.
    m.setRenderer(nullptr);
    m.end();
}

// A node whose actions all ended, then starts again (a shot re-fired, a button pulsed anew),
// reuses its bookkeeping: whether the action finished inside a frame or was stopped by hand.
TEST(FrameAllocations, RestartingAnActionOnTheSameNodeAllocatesNothing) {
    zvtest::resetScenes();
    SceneManager& m = SceneManager::instance();
    Scene* scene = Scene::create();
    m.runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    // Holding a reference keeps the action alive after it ends, so the same object can be run
    // again without creating one.
    RefPtr<Action> move(MoveBy::create(0.05f, Vec2(10, 0)));
    // Five frames are 0.083 s, past the end of the 0.05 s move, so the action has ended by itself
    // on return.
    const auto finishOnce = [&] {
        node->runAction(move.get());
        for (int i = 0; i < 5; ++i) m.drawFrame(1.0f / 60);
    };
    // No frame runs between start and stop, so this path leaves the position unchanged.
    const auto stopOnce = [&] {
        node->runAction(move.get());
        node->stopAction(move.get());
    };
    // Both ways of ending run once uncounted, so whatever they set up on first use is already
    // there.
    finishOnce();
    stopOnce();
    ASSERT_EQ(node->getActionManager().numberOfRunningActionsInTarget(node), 0u);

    size_t allocations = 0;
    {
        zvtest::AllocationScope scope;
        for (int k = 0; k < 20; ++k) {
            finishOnce();
            stopOnce();
        }
        allocations = scope.count();
    }
    EXPECT_EQ(allocations, 0u);
    // One warm-up run and 20 measured ones, 10 units each, make 210.
    EXPECT_FLOAT_EQ(node->getPosition().x, 210.0f);  // every finished run moved it the whole way
    EXPECT_EQ(node->getActionManager().numberOfRunningActionsInTarget(node), 0u);
    m.end();
}

// Room made ahead for a crowd of targets: the crowd's first actions find their records ready.
TEST(FrameAllocations, ReservedTargetsTakeTheirFirstActionsWithoutAllocating) {
    zvtest::resetScenes();
    SceneManager& m = SceneManager::instance();
    Scene* scene = Scene::create();
    m.runWithScene(scene);
    constexpr int kTargets = 300;
    std::vector<RefPtr<Node>> nodes;
    std::vector<RefPtr<Action>> moves;
    // Nodes and actions are created before the scope opens, because creating them allocates; only
    // runAction is measured.
    for (int i = 0; i < kTargets; ++i) {
        nodes.emplace_back(Node::create());
        scene->addChild(nodes.back().get());
        moves.emplace_back(MoveBy::create(1.0f, Vec2(1, 0)));
    }
    ActionManager& actions = m.getActionManager();
    actions.reserveTargets(kTargets);
    size_t allocations = 0;
    {
        zvtest::AllocationScope scope;
        for (int i = 0; i < kTargets; ++i)
            nodes[static_cast<size_t>(i)]->runAction(moves[static_cast<size_t>(i)].get());
        allocations = scope.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (int i = 0; i < kTargets; i += 37)
        EXPECT_EQ(actions.numberOfRunningActionsInTarget(nodes[static_cast<size_t>(i)].get()), 1u);
    // Half of a one-second move by 1 unit ends at 0.5, which shows that the actions started on
    // reserved records do run.
    m.drawFrame(0.5f);
    EXPECT_FLOAT_EQ(nodes[0]->getPosition().x, 0.5f);
    m.end();
}

// A timer let go and taken again for a key past the short-string size (a jet's fire timer after a
// flash's) finds room for it.
TEST(FrameAllocations, ReusedTimerTakesALongerKeyWithoutAllocating) {
    zvtest::resetScenes();
    SceneManager& m = SceneManager::instance();
    Scene* scene = Scene::create();
    m.runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "flash", 0.5f, 0, 0);
    node->unschedule("flash");
    m.drawFrame(1.0f / 60);
    size_t allocations = 0;
    {
        zvtest::AllocationScope scope;
        // At 23 characters the key outgrows the in-place buffer of the common standard libraries
        // (15 or 22), so a fresh string would have to allocate.
        node->schedule([&](float) { ++calls; }, "enemyFireVolleyTimerKey", 0.01f, 0, 0);
        allocations = scope.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(node->isScheduled("enemyFireVolleyTimerKey"));
    m.drawFrame(1.0f / 60);
    // The 0.01 s interval is shorter than one frame and repeat 0 means a single call. "flash" was
    // dropped before its 0.5 s were up and adds nothing.
    EXPECT_EQ(calls, 1);
    m.end();
}
