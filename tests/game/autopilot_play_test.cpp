// The autopilot's choices from hand-made views of a battle: it steps out of a bullet's way,
// keeps under a target, fetches pickups, taps the bomb button only when boxed in and only when
// a bomb is there to spend, reacts later when weaker, and lets go for good once the battle ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/BattleView.h"

using eng::Vec2;
using Phase = FingerAction::Phase;

namespace {

constexpr float kFrame = 1.0f / 60;

// A quiet battle: the craft low in the middle, full health, three bombs, nothing about.
BattleView quietView() {
    BattleView v;
    v.inBattle = true;
    v.screen = eng::Rect(0, 0, 640, 960);
    v.craft.present = true;
    v.craft.position = Vec2(320, 200);
    v.craft.halfSize = Vec2(38, 38);
    v.lives = 3;
    v.bombs = 3;
    v.health = 1;
    v.bombButton = eng::Rect(0, 100, 80, 80);
    v.bombButtonEnabled = true;
    v.pauseButton = eng::Rect(0, 900, 60, 60);
    return v;
}

BattleView::Bullet bullet(Vec2 at, Vec2 velocity) {
    BattleView::Bullet b;
    b.position = at;
    b.velocity = velocity;
    b.radius = 6;
    return b;
}

// The finger goes down on the first call; the second call makes the first real choice.
std::vector<FingerAction> settle(Autopilot& pilot, const BattleView& view) {
    EXPECT_EQ(pilot.decide(view, kFrame).size(), 1u);
    return pilot.decide(view, kFrame);
}

// Closest the bullet comes to a craft waiting at p during the next second.
float closestPass(const BattleView::Bullet& b, Vec2 p) {
    float best = 1e9f;
    for (int k = 0; k <= 60; ++k) best = std::fmin(best, (b.position + b.velocity * (k * kFrame)).distance(p));
    return best;
}

bool tapsBomb(const std::vector<FingerAction>& actions) {
    for (const FingerAction& a : actions)
        if (a.finger == 1 && a.phase == Phase::Began) return true;
    return false;
}

TEST(AutopilotPlay, PutsItsFingerDownUnderTheCraftButNeverOnAButton) {
    struct Case { Vec2 craft; bool began; };
    const Case cases[] = {
        {{320, 200}, true},
        {{40, 160}, false},  // 30 below is the bomb button
        {{30, 935}, false},  // the pause button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.craft.x << "," << c.craft.y);
        Autopilot pilot;
        BattleView view = quietView();
        view.craft.position = c.craft;
        const auto& actions = pilot.decide(view, kFrame);
        ASSERT_EQ(actions.size(), c.began ? 1u : 0u);
        if (!c.began) continue;
        EXPECT_EQ(actions[0].phase, Phase::Began);
        EXPECT_EQ(actions[0].finger, 0);
        EXPECT_EQ(actions[0].point, c.craft - Vec2(0, 30));
    }
}

TEST(AutopilotPlay, StepsOutOfTheWayOfABulletComingAtTheCraft) {
    const BattleView::Bullet cases[] = {
        bullet({320, 360}, {0, -300}),                              // straight down on it
        bullet({180, 340}, Vec2(140, -140).normalized() * 320.0f),  // from the upper left
        bullet({560, 200}, {-350, 0}),                              // level, from the right
    };
    for (const BattleView::Bullet& b : cases) {
        SCOPED_TRACE(testing::Message() << "bullet from " << b.position.x << "," << b.position.y);
        Autopilot pilot;
        BattleView view = quietView();
        ASSERT_LT(closestPass(b, view.craft.position), 10);  // it would hit a craft left alone
        view.bullets.push_back(b);
        const auto actions = settle(pilot, view);
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.back().phase, Phase::Moved);
        EXPECT_GT(closestPass(b, pilot.goal()), 45) << "goal " << pilot.goal().x << "," << pilot.goal().y;
        // The finger heads for the goal, 30 points under it.
        const Vec2 towards = pilot.goal() - Vec2(0, 30) - (view.craft.position - Vec2(0, 30));
        EXPECT_GT((actions.back().point - (view.craft.position - Vec2(0, 30))).dot(towards), 0);
    }
}

TEST(AutopilotPlay, KeepsUnderATargetAndFetchesPickups) {
    Autopilot pilot;
    BattleView view = quietView();
    BattleView::Enemy jet;
    jet.position = Vec2(500, 700);
    jet.halfSize = Vec2(32, 32);
    view.enemies.push_back(jet);
    settle(pilot, view);
    EXPECT_NEAR(pilot.goal().x, 500, 20);
    EXPECT_LT(pilot.goal().y, 300);  // under it, not up at it

    BattleView::Pickup weapon;
    weapon.position = Vec2(150, 350);
    weapon.kind = PickupKind::Weapon;
    view.pickups.push_back(weapon);
    pilot.decide(view, kFrame);
    EXPECT_LT(pilot.goal().distance(weapon.position), 20);

    // One higher than the craft ever flies is left alone: it goes back under its target.
    view.pickups[0].position = Vec2(150, 600);
    pilot.decide(view, kFrame);
    EXPECT_NEAR(pilot.goal().x, 500, 20);
    EXPECT_LT(pilot.goal().y, 300);
}

TEST(AutopilotPlay, TapsTheBombButtonOnlyWhenBoxedInWithABombToSpend) {
    struct Case { const char* name; int bombs; bool enabled; bool taps; };
    const Case cases[] = {
        {"bombs left", 3, true, true},
        {"no bombs", 0, true, false},
        {"button off", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Autopilot pilot;
        BattleView view = quietView();
        view.bombs = c.bombs;
        view.bombButtonEnabled = c.enabled;
        // Two rings of bullets closing in from every side.
        for (float r : {110.0f, 170.0f, 230.0f})
            for (int i = 0; i < 24; ++i) {
                const Vec2 out = Vec2::forAngle(6.2831853f * (i + 0.5f * (r > 150)) / 24);
                view.bullets.push_back(bullet(view.craft.position + out * r, out * -420.0f));
            }
        const auto actions = settle(pilot, view);
        ASSERT_EQ(tapsBomb(actions), c.taps);
        if (!c.taps) continue;
        const FingerAction& press = actions.back();
        EXPECT_TRUE(view.bombButton.containsPoint(press.point));
        // A tap: lifted on the next frame, where it went down, and not again at once.
        const auto next = pilot.decide(view, kFrame);
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next.front().finger, 1);
        EXPECT_EQ(next.front().phase, Phase::Ended);
        EXPECT_EQ(next.front().point, press.point);
        EXPECT_FALSE(tapsBomb(next));
        EXPECT_EQ(pilot.bombsTapped(), 1);
    }
}

TEST(AutopilotPlay, AWeakerPlayerReactsLater) {
    // Frames from a bullet's appearance until the goal moves off its line.
    auto reaction = [](double skill) {
        Autopilot pilot(skill);
        BattleView view = quietView();
        settle(pilot, view);
        view.bullets.push_back(bullet({320, 480}, {0, -400}));  // 0.6 s from the nose
        for (int frame = 1; frame <= 60; ++frame) {
            pilot.decide(view, kFrame);
            if (std::fabs(pilot.goal().x - 320) > 20) return frame;
            view.bullets[0].position += view.bullets[0].velocity * kFrame;
        }
        return 61;
    };
    const int strong = reaction(1), weak = reaction(0);
    EXPECT_LE(strong, 2);
    EXPECT_GT(weak, strong + 10);
}

TEST(AutopilotPlay, AWeakPlayerActsOnWhatItSawAMomentAgo) {
    // A bullet just over the craft's nose that is gone again before the weakest player's next
    // decision (0.4 s on): seen 0.3 s late, it is dodged all the same.
    Autopilot pilot(0);
    BattleView view = quietView();
    settle(pilot, view);
    view.bullets.push_back(bullet({320, 320}, {0, -400}));
    bool dodged = false;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 20) view.bullets.clear();
        pilot.decide(view, kFrame);
        dodged = dodged || std::fabs(pilot.goal().x - 320) > 20;
        if (!view.bullets.empty()) view.bullets[0].position += view.bullets[0].velocity * kFrame;
    }
    EXPECT_TRUE(dodged);
}

TEST(AutopilotPlay, LetsGoOnceTheBattleEndsAndTouchesNothingMore) {
    Autopilot pilot;
    BattleView view = quietView();
    settle(pilot, view);
    ASSERT_TRUE(pilot.steering());
    view.ended = true;
    const auto lift = pilot.decide(view, kFrame);
    ASSERT_EQ(lift.size(), 1u);
    EXPECT_EQ(lift[0].phase, Phase::Ended);
    EXPECT_EQ(lift[0].finger, 0);
    // Bullets, pickups and a craft still on the screen change nothing.
    view.bullets.push_back(bullet({320, 300}, {0, -300}));
    for (int i = 0; i < 120; ++i) EXPECT_TRUE(pilot.decide(view, kFrame).empty());
    // Paused, it waits without touching either.
    Autopilot waiting;
    BattleView paused = quietView();
    paused.paused = true;
    EXPECT_TRUE(waiting.decide(paused, kFrame).empty());
}

}  // namespace
