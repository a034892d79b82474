// Timers and per-frame updates: the game's timings, drift, catch-up and re-entrant changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"

using eng::Ref;
using eng::RefPtr;
using eng::Scheduler;

namespace {

// Feeds the scheduler fixed time steps and compares which call-backs ran, when, and in what order.
// Targets are bare reference-counted objects that can report their destruction, which makes it
// visible who keeps them alive. The timing tests let a Clock advance the scheduler and record the
// time of each call; the others call update directly with chosen steps. Most call-backs write to
// locals of the test by reference, so the scheduler must not be updated after those locals are
// gone.
struct Target : Ref {
    bool* destroyed = nullptr;
    ~Target() override {
        if (destroyed) *destroyed = true;
    }
};

RefPtr<Target> makeTarget() {
    RefPtr<Target> t(new Target());
    // A new object starts with a count of 1 and the RefPtr adds its own; this gives back the
    // first, so dropping the RefPtr can destroy the target.
    t->release();  // RefPtr holds the only reference
    return t;
}

// Runs `frames` ticks of `dt`, keeping the clock for call-backs to read.
struct Clock {
    Scheduler& scheduler;
    long frame = 0;
    double dt = 1.0 / 60;
    // Multiplying the frame number instead of adding up steps keeps rounding errors from growing
    // over a run.
    double now() const { return frame * dt; }
    void run(long frames) {
        for (long i = 0; i < frames; ++i) {
            // Advanced before the update, so a call-back reads the time at the end of its tick,
            // and a shot fired during setup reads 0.
            ++frame;
            scheduler.update(static_cast<float>(dt));
        }
    }
};

// One firing pattern: how to set it up, and the times in seconds at which its shots must fall.
struct Pattern {
    const char* name;
    // Sets the pattern up at time 0; `shot` records a call at the clock's time. Returns what
    // must outlive the run.
    std::function<std::shared_ptr<void>(Scheduler&, Ref*, const std::function<void()>& shot)> start;
    std::vector<double> expected;
};

}  // namespace

TEST(SchedulerTimers, GameTimingsLandOnTheirFrames) {
    const std::vector<Pattern> patterns = {
        {"squadron of three: one now, the rest every 0.4 s",
         [](Scheduler& s, Ref* t, const std::function<void()>& shot) {
             shot();
             // Repeat 1 means two timer calls, at 0.4 and 0.8 s; with the direct shot at time 0
             // that makes three.
             s.schedule([shot](float) { shot(); }, t, "spawn", 0.4f, 1, 0, false);
             return nullptr;
         },
         {0, 0.4, 0.8}},
        {"spiral after a delay of 1.0 s, three rings at 0.2 s",
         [](Scheduler& s, Ref* t, const std::function<void()>& shot) {
             // Shared ownership, because the timer's closure goes on counting after this setup
             // function has returned.
             auto rings = std::make_shared<int>(0);
             s.schedule(
                 [&s, t, shot, rings](float) {
                     shot();
                     // The timer would repeat for ever, so the third ring ends it from inside its
                     // own call: 1.0, 1.2 and 1.4 s.
                     if (++*rings == 3) s.unschedule("fire2", t);
                 },
                 t, "fire2", 0.2f, Scheduler::kForever, 1.0f, false);
             return nullptr;
         },
         {1.0, 1.2, 1.4}},
        {"aimed bursts: five at 0.15 s, then after 0.3 s more at 0.1 s steps",
         [](Scheduler& s, Ref* t, const std::function<void()>& shot) {
             auto shots = std::make_shared<int>(0);
             auto round = std::make_shared<int>(0);
             auto fire = std::make_shared<std::function<void(float)>>();
             // A strong pointer inside the function to itself would form a cycle that is never
             // freed. The owner is the returned pointer, which must live as long as the timer may
             // fire.
             std::weak_ptr<std::function<void(float)>> self = fire;
             *fire = [&s, t, shot, shots, round, self](float) {
                 shot();
                 if (++*shots < 5) return;
                 *shots = 0;
                 // The fifth shot gives up the key and takes it again at once for the next round.
                 // Round one ends at 0.6, so the next starts at 0.9 and ends at 1.3, and the last
                 // runs from 1.6 to 2.0.
                 s.unschedule("fire4", t);
                 // round reaches 1 and 2 after the first two bursts and schedules another each
                 // time; at 3 nothing follows, so there are 15 shots in all.
                 if (++*round <= 2) s.schedule(*self.lock(), t, "fire4", 0.1f, Scheduler::kForever, 0.3f, false);
             };
             (*fire)(0);
             // The direct call above fired the shot at time 0, so this timer supplies the other
             // four of the first burst.
             s.schedule(*fire, t, "fire4", 0.15f, Scheduler::kForever, 0, false);
             return fire;
         },
         {0, 0.15, 0.3, 0.45, 0.6, 0.9, 1.0, 1.1, 1.2, 1.3, 1.6, 1.7, 1.8, 1.9, 2.0}},
        {"once after 0.5 s",
         [](Scheduler& s, Ref* t, const std::function<void()>& shot) {
             s.scheduleOnce([shot](float) { shot(); }, t, "once", 0.5f, false);
             return nullptr;
         },
         {0.5}},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        Scheduler scheduler;
        auto target = makeTarget();
        Clock clock{scheduler};
        std::vector<double> times;
        // Must stay in scope during the run: the burst pattern locks a weak pointer to what this
        // holds.
        auto keep = p.start(scheduler, target.get(), [&] { times.push_back(clock.now()); });
        // Four seconds go well past the last expected shot at 2.0 s, so a timer that failed to
        // stop would show up as extra entries.
        clock.run(60L * 4);
        ASSERT_EQ(times.size(), p.expected.size());
        // The tolerance is far below one frame (about 0.0167 s), so a shot that lands one frame
        // early or late fails.
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], p.expected[i], 1e-9) << "call " << i;
    }
}

TEST(SchedulerTimers, NoDriftAtCommonFrameRates) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        Scheduler scheduler;
        auto target = makeTarget();
        int calls = 0;
        scheduler.schedule([&](float) { ++calls; }, target.get(), "tick", 0.1f, false);
        // Ten seconds at each rate. At 144 frames a second an interval is 14.4 frames, so the
        // remainder has to carry over; counting from the frame of each call would lose some of the
        // 100 calls.
        for (int i = 0; i < fps * 10; ++i) scheduler.update(1.0f / static_cast<float>(fps));
        EXPECT_EQ(calls, 100);
    }
}

TEST(SchedulerTimers, LongFramesCatchUpWithinTheCap) {
    Scheduler scheduler;
    auto target = makeTarget();
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, target.get(), "tick", 0.1f, false);
    // One long step covers three full intervals and leaves 0.05 s over.
    scheduler.update(0.35f);
    EXPECT_EQ(calls, 3);
    scheduler.update(0.05f);  // the carried 0.05 s completes the fourth interval
    EXPECT_EQ(calls, 4);
    scheduler.update(60.0f);  // a stall: no burst of 600 calls
    EXPECT_EQ(calls, 4 + static_cast<int>(Scheduler::kMaxCatchUp));
}

TEST(SchedulerTimers, RepeatCountAndEveryFrame) {
    Scheduler scheduler;
    auto target = makeTarget();
    int repeated = 0, everyFrame = 0;
    scheduler.schedule([&](float) { ++repeated; }, target.get(), "r", 0.1f, 2, 0, false);
    // Interval 0 means one call per update, whatever the step.
    scheduler.schedule([&](float) { ++everyFrame; }, target.get(), "f", 0, false);
    for (int i = 0; i < 60; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(repeated, 3);  // repeat 2 = three calls
    EXPECT_FALSE(scheduler.isScheduled("r", target.get()));
    EXPECT_EQ(everyFrame, 60);
}

TEST(SchedulerReentrancy, UnscheduleAndRescheduleInsideCallbacks) {
    Scheduler scheduler;
    auto a = makeTarget();
    auto b = makeTarget();
    int aCalls = 0, bCalls = 0, lateCalls = 0;
    scheduler.schedule(
        [&](float) {
            ++aCalls;
            // The second call comes at 0.2 s. a was scheduled first, so it drops b's timer just
            // before b's own second call in the same tick, and b stays at 1.
            if (aCalls == 2) {
                scheduler.unschedule("a", a.get());  // itself
                scheduler.unschedule("b", b.get());  // another target's, later in the tick
                scheduler.schedule([&](float) { ++lateCalls; }, a.get(), "late", 0, false);
            }
        },
        a.get(), "a", 0.1f, false);
    scheduler.schedule([&](float) { ++bCalls; }, b.get(), "b", 0.1f, false);
    for (int i = 0; i < 12; ++i) scheduler.update(1.0f / 60);  // 0.2 s: a's second call
    EXPECT_EQ(aCalls, 2);
    EXPECT_EQ(bCalls, 1);
    EXPECT_EQ(lateCalls, 0);  // added during the tick: runs from the next one
    scheduler.update(1.0f / 60);
    EXPECT_EQ(lateCalls, 1);
    for (int i = 0; i < 30; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(aCalls, 2);
    EXPECT_EQ(bCalls, 1);
}

TEST(SchedulerReentrancy, TargetDroppedInsideItsCallbackLivesUntilTheCallReturns) {
    Scheduler scheduler;
    bool destroyed = false;
    bool aliveDuringCall = false;
    {
        auto t = makeTarget();
        t->destroyed = &destroyed;
        // A plain pointer, since a RefPtr in the closure would be one more owner and hide what is
        // tested.
        Target* raw = t.get();
        scheduler.schedule(
            [&, raw](float) {
                // Drops the timer whose closure is running, and with it the reference that kept
                // the target alive since the block's RefPtr went away.
                scheduler.unscheduleAllForTarget(raw);  // the scheduler held the last reference
                aliveDuringCall = !destroyed;
                raw->retain();
                raw->release();  // touching it must be safe
            },
            raw, "die", 0.1f, false);
    }
    EXPECT_FALSE(destroyed);  // kept by its timer
    // Seven frames are 0.117 s, just past the 0.1 s interval, so the timer fires once.
    for (int i = 0; i < 7; ++i) scheduler.update(1.0f / 60);
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(destroyed);
}

TEST(SchedulerUpdates, PriorityOrderPauseAndReplace) {
    Scheduler scheduler;
    auto a = makeTarget(), b = makeTarget(), c = makeTarget(), d = makeTarget();
    std::string order;
    scheduler.scheduleUpdate(a.get(), 5, false, [&](float) { order += 'a'; });
    scheduler.scheduleUpdate(b.get(), -1, false, [&](float) { order += 'b'; });
    scheduler.scheduleUpdate(c.get(), 0, false, [&](float) { order += 'c'; });
    scheduler.scheduleUpdate(d.get(), 0, false, [&](float) { order += 'd'; });
    scheduler.update(0.016f);
    // Lower priorities run first: b at -1, then c and d at 0 in the order they were added, then a
    // at 5.
    EXPECT_EQ(order, "bcda");

    order.clear();
    scheduler.pauseTarget(c.get());
    scheduler.update(0.016f);
    EXPECT_EQ(order, "bda");

    order.clear();
    scheduler.resumeTarget(c.get());
    // Scheduling the same target again replaces both its priority and its call-back: A now runs
    // first and no lower-case a appears.
    scheduler.scheduleUpdate(a.get(), -5, false, [&](float) { order += 'A'; });
    scheduler.update(0.016f);
    EXPECT_EQ(order, "Abcd");
}

TEST(SchedulerUpdates, PausedTimersDoNotAccumulateTime) {
    Scheduler scheduler;
    auto t = makeTarget();
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, t.get(), "t", 0.5f, false);
    scheduler.update(0.4f);
    scheduler.pauseTarget(t.get());
    scheduler.update(5.0f);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(t.get());
    // 0.4 s before the pause and 0.1 s after it complete the interval; the 5 s in between count
    // for nothing.
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);

    // The returned targets are the ones to hand to resumeTargets. After resuming, a full 0.5 s is
    // needed for the next call.
    auto paused = scheduler.pauseAllTargets();
    scheduler.update(5.0f);
    EXPECT_EQ(calls, 1);
    scheduler.resumeTargets(paused);
    scheduler.update(0.5f);
    EXPECT_EQ(calls, 2);
}
