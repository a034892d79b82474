// Scene graph: changes made from inside timers and action call-backs, transforms, ordering
// and the enter/exit hooks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

using namespace eng;

namespace {

// Exercises the scene graph with nodes that record what happens to them: hook calls go into a log,
// timer calls into a counter, and exits take a number from a shared counter. The tests build small
// trees under the fixture's scene, change them between frames or from inside a running call-back,
// and then step frames to see which nodes still tick. Nodes that are inspected after removal are
// held by RefPtr, because leaving the tree gives up the parent's reference. The remaining tests
// check coordinate conversion, drawing order, and the difference between leaving with and without
// clean-up.
struct Probe : Node {
    static Probe* create(const char* name) {
        Probe* p = createAutoreleased<Probe>();
        p->name = name;
        return p;
    }
    void startTicking() {
        // The call-back holds a plain pointer to its own node, so it is only valid as long as the
        // timer does not outlive the node.
        schedule([this](float) { ++ticks; }, "tick", 0.1f);
    }
    void onEnter() override {
        Node::onEnter();
        log += "enter;";
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log += "entered;";
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log += "leaving;";
    }
    void onExit() override {
        Node::onExit();
        log += "exit;";
        // Numbers exits across all probes, so that the order in which several nodes left can be
        // compared. The counter is static and must be set back to 0 before each measured removal.
        exitOrder = ++exits;
    }
    static inline int exits = 0;
    int exitOrder = 0;
    std::string name;
    std::string log;
    int ticks = 0;
};

class SceneGraphTest : public zvtest::SceneTest {};

std::string names(const Node* parent) {
    std::string s;
    // The cast is unchecked: call this only for a parent whose children are all Probes.
    for (const Node* child : parent->getChildren()) s += static_cast<const Probe*>(child)->name;
    return s;
}

// Holds a reference to each node, so that ticks and names can still be read after a mutation has
// taken a node out of the tree. x starts outside the tree.
struct World {
    RefPtr<Probe> parent, other, a, b, c, x;
};

// One change to the tree with the child names expected under both parents afterwards. The strings
// describe parent links, not whether a node is on stage: removing the parent itself still leaves
// "abc" under it.
struct Mutation {
    const char* name;
    std::function<void(World&)> change;
    const char* parentChildren;  // afterwards, in drawing order
    const char* otherChildren;
};

}  // namespace

// B changes the tree the first time its call-back runs, from a timer or from an action.
TEST_F(SceneGraphTest, MutationInsideCallbacksIsSafe) {
    const std::vector<Mutation> mutations = {
        {"remove self", [](World& w) { w.b->removeFromParent(); }, "ac", ""},
        {"remove next sibling", [](World& w) { w.c->removeFromParent(); }, "ab", ""},
        {"remove previous sibling", [](World& w) { w.a->removeFromParent(); }, "bc", ""},
        {"add child",
         [](World& w) {
             w.parent->addChild(w.x);
             // x starts its timer only here, so in the other cases its tick count stays at 0.
             w.x->startTicking();
         },
         "abcx", ""},
        {"re-parent", [](World& w) { w.b->reparent(w.other, 0); }, "ac", "b"},
        {"remove own parent", [](World& w) { w.parent->removeFromParent(); }, "abc", ""},
        {"remove all siblings", [](World& w) { w.parent->removeAllChildren(); }, "", ""},
    };
    // Timers and actions are walked by different update loops, so each change is tried from inside
    // both.
    for (bool fromAction : {false, true}) {
        for (const Mutation& m : mutations) {
            SCOPED_TRACE(testing::Message() << m.name << (fromAction ? " (action)" : " (timer)"));
            World w{Probe::create("P"), Probe::create("O"), Probe::create("a"),
                    Probe::create("b"), Probe::create("c"), Probe::create("x")};
            scene->addChild(w.parent);
            scene->addChild(w.other);
            // b sits between a and c, which gives the removals both an earlier and a later sibling
            // in the pass that is under way.
            for (Probe* p : {w.a.get(), w.b.get(), w.c.get()}) {
                w.parent->addChild(p);
                p->startTicking();
            }
            bool done = false;
            auto change = [&w, &m, &done] {
                // The timer variant repeats every 0.1 s, so the flag keeps the change to a single
                // run. It is set before the change is made, so a nested call would do nothing
                // either.
                if (done) return;
                done = true;
                m.change(w);
            };
            if (fromAction) {
                w.b->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(change)));
            } else {
                // The closure is copied into the timer, but it refers to w, m and done on this
                // stack frame; the children are removed at the end of each pass, before those go
                // away.
                w.b->schedule([change](float) { change(); }, "mutate", 0.1f);
            }
            frames(6);  // 0.1 s: the first ticks and the change
            ASSERT_TRUE(done);
            EXPECT_EQ(names(w.parent), m.parentChildren);
            EXPECT_EQ(names(w.other), m.otherChildren);

            // Ticks up to now may or may not include the frame of the change, so only growth from
            // this point on is judged.
            int before[4] = {w.a->ticks, w.b->ticks, w.c->ticks, w.x->ticks};
            // Half a second is five tick intervals, enough for a live timer to show itself and for
            // a forgotten one to be caught.
            frames(30);
            int i = 0;
            for (Probe* p : {w.a.get(), w.b.get(), w.c.get(), w.x.get()}) {
                SCOPED_TRACE(p->name);
                if (p->isRunning()) EXPECT_GT(p->ticks, before[i]);
                else EXPECT_EQ(p->ticks, before[i]);  // removed with clean-up: silent
                ++i;
            }
            scene->removeAllChildren();
        }
    }
}

TEST_F(SceneGraphTest, TransformsAndConversions) {
    Node* n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 50);
    n->setScale(2);
    n->setRotation(90);  // clockwise
    scene->addChild(n);

    // The corner lies (-10, -5) from the anchor. Scale 2 makes that (-20, -10), a clockwise
    // quarter turn makes it (-10, 20), and adding the position (100, 50) gives (90, 70).
    Vec2 corner = n->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 90, 1e-4);
    EXPECT_NEAR(corner.y, 70, 1e-4);
    Vec2 back = n->convertToNodeSpace(Vec2(90, 70));
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // Measured from the anchor instead of the corner, so the node's own position maps to zero.
    Vec2 centre = n->convertToNodeSpaceAR(Vec2(100, 50));
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 0, 1e-4);
    // The 20 x 10 content is 40 x 20 after scaling, and the quarter turn swaps the sides to 20 x
    // 40 around (100, 50).
    Rect box = n->boundingBox();
    EXPECT_NEAR(box.getMinX(), 90, 1e-4);
    EXPECT_NEAR(box.getMinY(), 30, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 40, 1e-4);

    // A child of a scaled, moved parent; the parent ignores its anchor like a layer.
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Position now places the corner, yet scaling still happens about the anchor. The child
    // therefore lands at (55, 45).
    parent->setIgnoreAnchorPointForPosition(true);
    parent->setPosition(10, 10);
    parent->setScale(0.5f);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setPosition(40, 20);
    parent->addChild(child);
    Vec2 w = child->convertToWorldSpace(Vec2());
    // Scaled about the parent's centre (50, 50), placed with its corner at (10, 10).
    EXPECT_NEAR(w.x, 10 + 50 + (40 - 50) * 0.5f, 1e-4);
    EXPECT_NEAR(w.y, 10 + 50 + (20 - 50) * 0.5f, 1e-4);
}

TEST_F(SceneGraphTest, ChildrenSortByZThenArrival) {
    Probe* a = Probe::create("a");
    Probe* b = Probe::create("b");
    Probe* c = Probe::create("c");
    Probe* d = Probe::create("d");
    Node* parent = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0, 42);
    // b has z -1 and d has 0; a and c share z 1 and keep the order in which they were added.
    EXPECT_EQ(names(parent), "bdac");
    a->setZOrder(-2);
    EXPECT_EQ(names(parent), "abdc");
    EXPECT_EQ(parent->getChildByTag(42), d);
    parent->removeChildByTag(42);
    EXPECT_EQ(names(parent), "abc");
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    parent->addChild(nullptr);
    parent->addChild(parent);  // itself: ignored
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    Node* inner = Node::create();
    a->addChild(inner);
    // Accepting this would close a loop of a and inner, cut off from the scene.
    a->reparent(inner, 0);  // under its own child: refused, and a stays where it was
    EXPECT_EQ(a->getParent(), parent);
}

TEST_F(SceneGraphTest, HooksPauseAndCleanup) {
    Probe* p = Probe::create("p");
    Probe* kid = Probe::create("k");
    p->addChild(kid);
    p->startTicking();
    frames(12);
    EXPECT_EQ(p->ticks, 0);  // not on stage: its timer waits
    scene->addChild(p);
    // With no transition running, both entry hooks follow at once, and a child gets them along
    // with its parent.
    EXPECT_EQ(p->log, "enter;entered;");
    EXPECT_EQ(kid->log, "enter;entered;");
    frames(12);
    // 12 frames are 0.2 s, so two ticks; the time spent off stage did not count.
    EXPECT_EQ(p->ticks, 2);

    // Removal drops the parent's reference, so the test needs its own to go on using p.
    RefPtr<Probe> keep(p);
    p->removeFromParent(false);  // kept: timer paused, not dropped
    EXPECT_EQ(p->log, "enter;entered;leaving;exit;");
    EXPECT_EQ(kid->log, "enter;entered;leaving;exit;");
    frames(12);
    EXPECT_EQ(p->ticks, 2);
    scene->addChild(p);
    frames(12);
    EXPECT_EQ(p->ticks, 4);

    p->removeFromParent();  // with clean-up
    EXPECT_FALSE(p->isScheduled("tick"));
    // Coming back on stage resumes timers but cannot revive one that clean-up dropped, so the
    // count stays at 4.
    scene->addChild(p);
    frames(12);
    EXPECT_EQ(p->ticks, 4);
}

// A bomb's removal: many nodes leave two parents in one pass each, the others keep their order
// and go on, and the leaving ones exit in the order given with their actions and timers gone,
// whether it runs between frames or from an action's call-back (inside the action update).
TEST_F(SceneGraphTest, ManyLeaveTogether) {
    for (bool fromAction : {false, true}) {
        SCOPED_TRACE(fromAction ? "from an action" : "between frames");
        RefPtr<Probe> parent(Probe::create("P")), other(Probe::create("O"));
        scene->addChild(parent);
        scene->addChild(other);
        std::vector<RefPtr<Probe>> kids;
        for (const char* name : {"a", "b", "c", "d", "e", "x", "y"}) {
            kids.emplace_back(Probe::create(name));
            (*name < 'x' ? parent : other)->addChild(kids.back());
            kids.back()->startTicking();
            // Ten seconds is far longer than the test, so this action is still running when its
            // node leaves.
            kids.back()->runAction(MoveBy::create(10, Vec2(100, 0)));
        }
        Probe *a = kids[0].get(), *b = kids[1].get(), *d = kids[3].get(), *x = kids[5].get();
        Node* const leaving[] = {d, x, nullptr, b, d};  // a null and a repeat are skipped
        auto removeThem = [&] {
            // The object is created before the removal and lives until after it, so the whole
            // batch of departures falls inside its scope.
            ActionManager::BulkRemoval records(scene->getActionManager());
            Node::removeFromParents(leaving, 5);
        };
        Probe::exits = 0;
        if (fromAction) {
            // The call-back belongs to a, which stays, while the action manager is in the middle
            // of its update.
            a->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create(removeThem)));
            frames(6);
        } else {
            frames(3);
            removeThem();
        }
        EXPECT_EQ(names(parent.get()), "ace");
        EXPECT_EQ(names(other.get()), "y");
        // The list d, x, null, b, d gives the exits 1, 2 and 3; the null and the second d use up
        // no number.
        EXPECT_EQ(d->exitOrder, 1);
        EXPECT_EQ(x->exitOrder, 2);
        EXPECT_EQ(b->exitOrder, 3);
        for (Probe* gone : {b, d, x}) {
            SCOPED_TRACE(gone->name);
            EXPECT_EQ(gone->getParent(), nullptr);
            EXPECT_FALSE(gone->isLeaving());
            EXPECT_FALSE(gone->isScheduled("tick"));
            EXPECT_EQ(scene->getActionManager().numberOfRunningActionsInTarget(gone), 0u);
            // A count of 1 means that the parent, the timer and the action have all given up their
            // references, leaving only the one in kids.
            EXPECT_EQ(gone->getReferenceCount(), 1u);  // only the test holds it
        }
        // The move covers 10 units a second, so 30 frames take a about 5 units further, while b
        // must not move at all.
        const float ax = a->getPosition().x, bx = b->getPosition().x;
        frames(30);
        EXPECT_GT(a->getPosition().x, ax);
        EXPECT_EQ(b->getPosition().x, bx);
        scene->removeAllChildren();
    }
}
