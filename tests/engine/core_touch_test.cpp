// Touch dispatch: priorities, claiming and swallowing, layers, changes during dispatch and the
// mapping from frame pixels to design points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

using namespace eng;

namespace {

// A layer that is a targeted handler, the way menus are.
struct Handler : Layer, TargetedTouchDelegate {
    // Sets every field before enabling touch, because registerWithTouchDispatcher reads priority
    // and swallows from the object. The handler comes back autoreleased, so the scene it is added
    // to is what keeps it.
    static Handler* create(std::string name, int priority, bool claims, bool swallows, std::string* log) {
        Handler* h = createAutoreleased<Handler>();
        h->name = std::move(name);
        h->priority = priority;
        h->claims = claims;
        h->swallows = swallows;
        h->log = log;
        h->setTouchEnabled(true);
        return h;
    }
    void registerWithTouchDispatcher() override {
        // Replaces the layer's own registration with a targeted one, so the handler is asked
        // finger by finger and can claim a touch.
        SceneManager::instance().getTouchDispatcher().addTargetedDelegate(this, priority, swallows);
    }
    bool touchBegan(Touch*) override {
        *log += name + "b ";
        // The callback may take this handler out of the scene, yet claims is read afterwards, so
        // the object has to stay alive until touchBegan returns.
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(Touch*) override { *log += name + "m "; }
    void touchEnded(Touch*) override { *log += name + "e "; }
    std::string name;
    int priority = 0;
    bool claims = false, swallows = false;
    // Borrowed from the test. Handlers and layers write to the same string, so it records the
    // order of calls across them as well as within each.
    std::string* log = nullptr;
    std::function<void()> onBegan;
};

// A layer that keeps its default multi-touch registration. It logs how many touches came in each
// call, so "Lb2 " means one call with two fingers, not two calls.
struct Multi : Layer {
    static Multi* create(std::string* log) {
        Multi* m = createAutoreleased<Multi>();
        m->log = log;
        m->setTouchEnabled(true);
        return m;
    }
    void touchesBegan(const std::vector<Touch*>& t) override {
        *log += "Lb" + std::to_string(t.size()) + " ";
        last = t;
        // Kept as the last statement: the callback may remove this layer from its parent, and
        // nothing here uses a member after that.
        if (onBegan) onBegan();
    }
    void touchesMoved(const std::vector<Touch*>& t) override {
        *log += "Lm" + std::to_string(t.size()) + " ";
        last = t;
    }
    void touchesEnded(const std::vector<Touch*>& t) override { *log += "Le" + std::to_string(t.size()) + " "; }
    std::string* log = nullptr;
    // Touches of the latest began or moved call; touchesEnded leaves it as it was. The pointers
    // are not owned, so tests read through them only while the fingers are down.
    std::vector<Touch*> last;
    std::function<void()> onBegan;
};

class TouchTest : public zvtest::SceneTest {
protected:
    void SetUp() override { startScene(320, 480); }  // half the design size: 2 points per pixel
    TouchDispatcher& dispatcher() { return SceneManager::instance().getTouchDispatcher(); }
    // Takes frame pixels with y down, as a host would send them. Under this fixture pixel (10, 10)
    // is design point (20, 940).
    void down(int id, float x, float y) { dispatcher().handleTouchesBegin(1, &id, &x, &y); }
    void move(int id, float x, float y) { dispatcher().handleTouchesMove(1, &id, &x, &y); }
    void up(int id, float x, float y) { dispatcher().handleTouchesEnd(1, &id, &x, &y); }
    // One whole gesture of finger 1. The finger is lifted at the end, so the same id can be used
    // again by the next tap.
    void tap() {
        down(1, 10, 10);
        move(1, 20, 20);
        up(1, 20, 20);
    }
    std::string log;
};

}  // namespace

TEST_F(TouchTest, PriorityClaimingAndSwallowing) {
    // One combination of claim and swallow flags with the calls it must give. When M claims and
    // swallows, nobody else hears of the finger. When it claims without swallowing, all three get
    // every phase. When it declines, its swallow flag has no effect and it gets no moved or ended
    // call. The layer claims nothing and still follows any touch that was not swallowed.
    struct Row {
        bool menuClaims, menuSwallows, gameClaims;
        const char* expected;
    };
    // "M" has priority -128, "G" priority 0, "L" is a multi-touch layer.
    const std::vector<Row> rows = {
        {true, true, true, "Mb Mm Me "},
        {true, false, true, "Mb Gb Lb1 Mm Gm Lm1 Me Ge Le1 "},
        {false, true, true, "Mb Gb Lb1 Gm Lm1 Ge Le1 "},
        {false, true, false, "Mb Gb Lb1 Lm1 Le1 "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.menuClaims << r.menuSwallows << r.gameClaims);
        // Takes the last row's handlers off the stage, which also unregisters them; otherwise they
        // would go on writing to the log in this row.
        scene->removeAllChildren();
        log.clear();
        // Added in reverse priority order: the dispatcher sorts them.
        scene->addChild(Multi::create(&log));
        scene->addChild(Handler::create("G", 0, r.gameClaims, false, &log));
        scene->addChild(Handler::create("M", -128, r.menuClaims, r.menuSwallows, &log));
        tap();
        EXPECT_EQ(log, r.expected);
    }
}

TEST_F(TouchTest, LayersRegisterOnlyWhileRunningAndEnabled) {
    Multi* layer = Multi::create(&log);
    tap();
    EXPECT_EQ(log, "");  // not on stage yet
    scene->addChild(layer);
    tap();
    EXPECT_EQ(log, "Lb1 Lm1 Le1 ");
    log.clear();
    // Turning touch off on a running layer unregisters it at once, with no need to leave the
    // scene.
    layer->setTouchEnabled(false);
    tap();
    EXPECT_EQ(log, "");
    layer->setTouchEnabled(true);
    // The layer still has touch enabled here, so only its leaving the stage can account for the
    // silence that follows.
    layer->removeFromParent();
    tap();
    EXPECT_EQ(log, "");
    // The cast selects the delegate base of the layer, whose address may differ from the layer's
    // own, so the look-up compares the right pointer.
    EXPECT_FALSE(dispatcher().isRegistered(static_cast<MultiTouchDelegate*>(layer)));
}

// The set of handlers is fixed when an event starts. N would come before A and swallow the finger,
// but it joins too late for this one, and the layer is still called after A has removed itself.
TEST_F(TouchTest, ChangesDuringDispatchTakeEffectAfterTheEvent) {
    Handler* first = Handler::create("A", -10, false, false, &log);
    scene->addChild(first);
    Handler* late = Handler::create("N", -20, true, true, &log);
    // Switched off before it is added, so it enters the running scene unregistered and the later
    // switch-on is what registers it.
    late->setTouchEnabled(false);
    scene->addChild(late);
    Multi* layer = Multi::create(&log);
    scene->addChild(layer);
    first->onBegan = [&] {
        late->setTouchEnabled(true);  // registers during dispatch
        first->removeFromParent();    // removes the handler that is being called
    };
    layer->onBegan = [&] { layer->removeFromParent(); };  // its parent held the last reference
    down(1, 10, 10);
    EXPECT_EQ(log, "Ab Lb1 ");
    log.clear();
    // Ends the finger that went down before N was registered. N never claimed it, so this adds
    // nothing and the log below holds only the new tap.
    up(1, 10, 10);
    tap();
    EXPECT_EQ(log, "Nb Nm Ne ");
}

TEST_F(TouchTest, FingersCarryLocationsInDesignPoints) {
    Multi* layer = Multi::create(&log);
    scene->addChild(layer);
    int ids[2] = {7, 9};
    float xs[2] = {0, 160}, ys[2] = {0, 240};
    // Both fingers go down in one event, so the layer gets them in one call, in the order of the
    // arrays. For the second, x = 160 * 2 = 320 and y = 960 - 240 * 2 = 480.
    dispatcher().handleTouchesBegin(2, ids, xs, ys);
    ASSERT_EQ(layer->last.size(), 2u);
    Touch* corner = layer->last[0];
    Touch* centre = layer->last[1];
    EXPECT_EQ(corner->getId(), 7);
    EXPECT_EQ(corner->getLocation(), Vec2(0, 960));  // top-left pixel, y up in points
    EXPECT_EQ(centre->getLocation(), Vec2(320, 480));
    EXPECT_EQ(centre->getLocationInView(), Vec2(160, 240));
    EXPECT_EQ(dispatcher().activeTouchCount(), 2u);

    float mx = 170, my = 230;
    dispatcher().handleTouchesMove(1, &ids[1], &mx, &my);
    ASSERT_EQ(layer->last.size(), 1u);
    // The same Touch object is updated in place, so the pointer taken at the begin event shows the
    // new position: 170 * 2 = 340 and 960 - 230 * 2 = 500.
    EXPECT_EQ(centre->getLocation(), Vec2(340, 500));
    EXPECT_EQ(centre->getPreviousLocation(), Vec2(320, 480));
    // After a single move the previous and start locations agree; a further move would change only
    // the previous one.
    EXPECT_EQ(centre->getStartLocation(), Vec2(320, 480));

    log.clear();
    int unknown = 3;
    // Finger 3 never went down, so its move reaches no handler and leaves no "Lm1 " in the log.
    dispatcher().handleTouchesMove(1, &unknown, &mx, &my);
    dispatcher().handleTouchesEnd(2, ids, xs, ys);
    EXPECT_EQ(log, "Le2 ");
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
    dispatcher().handleTouchesBegin(0, nullptr, nullptr, nullptr);  // empty events are harmless
}

TEST(ScreenGeometry, NoBorderScalesToFillAndCrops) {
    SceneManager& m = SceneManager::instance();
    m.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    m.setFrameSize(1080, 1920);  // taller than the design: the sides are cropped
    // NoBorder takes the larger of the two ratios: 1080 / 640 = 1.6875 and 1920 / 960 = 2, so the
    // scale is 2 on both axes.
    EXPECT_FLOAT_EQ(m.getScaleX(), 2.0f);
    EXPECT_EQ(m.getWinSize(), Size(640, 960));
    // 1080 pixels at scale 2 show 540 of the 640 points across. The other 100 are cut evenly,
    // which puts the visible origin at x = 50.
    EXPECT_EQ(m.getVisibleSize(), Size(540, 960));
    EXPECT_EQ(m.getVisibleOrigin(), Vec2(50, 0));
    EXPECT_EQ(m.convertToGL(Vec2(0, 0)), Vec2(50, 960));
    // The cropped strip is added back: 540 / 2 + 50 = 320, and y is flipped, 960 - 960 / 2 = 480.
    // convertToUI is the exact inverse.
    EXPECT_EQ(m.convertToGL(Vec2(540, 960)), Vec2(320, 480));
    EXPECT_EQ(m.convertToUI(Vec2(320, 480)), Vec2(540, 960));
    EXPECT_FLOAT_EQ(m.getContentScaleFactor(), 1.0f);

    m.setFrameSize(0, -5);  // nonsense from a host is ignored
    EXPECT_EQ(m.getFrameSize(), Size(1080, 1920));
    // The manager is shared by the whole test program, so the odd frame size must not carry over
    // to later tests.
    m.setFrameSize(640, 960);
}
