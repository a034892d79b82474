#pragma once
// A player made of rules: from what the battle view shows it decides where one finger goes,
// dodging bullets and bodies a short way ahead, keeping under its target, collecting pickups,
// and tapping the bomb button with a second finger when it sees no way out. It reads only the
// view and answers with finger actions, so it can do nothing a finger could not.
#include <cstdint>
#include <vector>

#include "autopilot/BattleView.h"
#include "engine/base/Geometry.h"

// One finger event of a frame, at a screen design point (origin bottom left).
struct FingerAction {
    enum class Phase : std::uint8_t { Began, Moved, Ended };
    Phase phase = Phase::Moved;
    int finger = 0;  // 0 steers, 1 taps the bomb button
    eng::Vec2 point;
};

class Autopilot {
public:
    // skill in [0, 1] (clamped): 1 sees at once, decides every frame and looks furthest ahead.
    explicit Autopilot(double skill = 1);

    // The finger actions for the coming frame, given the view captured after a frame of dt
    // seconds. Same views in, same actions out. The returned list is reused by the next call.
    const std::vector<FingerAction>& decide(const BattleView& view, float dt);

    double skill() const { return skill_; }
    // Where it wants the craft to be (screen design points), for tests and debugging.
    eng::Vec2 goal() const { return goal_; }
    bool steering() const { return fingerDown_; }
    // Seconds ahead it predicts bullets and bodies.
    float lookAhead() const { return lookAhead_; }
    // Lives it saw lost and bombs it tapped, over every battle so far.
    int livesLost() const { return livesLost_; }
    int bombsTapped() const { return bombsTapped_; }

private:
    // A bullet or a body where it will be at one step of the look-ahead.
    struct Threat {
        eng::Vec2 at;
        float radius;
    };
    struct Plan {
        eng::Vec2 point;
        float cost = 0;
        float firstHit = -1;  // seconds until the first predicted hit, -1 for none
    };
    // The view as it was delay_ seconds ago (a weak player sees the battle late); keeps this
    // frame's view for later. The live view itself at full skill.
    const BattleView& seenLate(const BattleView& view, float dt);
    // Picks the craft's next goal from the view; sets trapped_ when every choice is hit soon.
    void plan(const BattleView& view);
    // Cost of steering the craft from `craft` toward `target` for the look-ahead: hits and
    // near misses of the gathered threats.
    Plan judge(const eng::Vec2& craft, const eng::Vec2& target) const;
    // The threats each step of the look-ahead could bring within reach of a course that moves
    // the craft at most `farthestMove` points.
    void gatherThreats(const BattleView& view, float farthestMove);
    // How far q (from the craft's centre) lies outside the craft's arrowhead, the triangle of
    // its picture: nose at the top, wing tips at the bottom corners. Negative inside; near the
    // corners it errs on the close side.
    float outsideHull(const eng::Vec2& q) const;
    // Where it would like to be with no danger: a pickup worth the trip, under a target, home.
    eng::Vec2 intent(const BattleView& view);
    eng::Vec2 clampCraft(const BattleView& view, const eng::Vec2& p) const;
    eng::Vec2 clampFinger(const BattleView& view, const eng::Vec2& p) const;
    bool onButton(const BattleView& view, const eng::Vec2& p) const;
    void press(FingerAction::Phase phase, int finger, const eng::Vec2& p);
    void liftAll();

    double skill_;
    // Tunings that follow from the skill.
    float replanEvery_;  // seconds between decisions
    float delay_;        // seconds from what happens to its being seen (reaction time)
    float lookAhead_;
    float fingerSpeed_;   // points per second
    float clearance_;     // extra distance kept from bullets
    float bombTrapTime_;  // a predicted hit sooner than this, with no way out, spends a bomb
    int radii_;           // rings of moves it weighs

    bool fingerDown_ = false;
    bool bombFingerDown_ = false;
    bool finished_ = false;  // the battle ended: touches nothing more
    eng::Vec2 finger_;
    eng::Vec2 bombPoint_;
    eng::Vec2 goal_;
    float sinceDecision_ = 0;
    float bombCooldown_ = 0;
    bool trapped_ = false;
    bool havePlan_ = false;
    eng::Vec2 lastCraft_;
    eng::Vec2 craftVelocity_;
    bool haveCraft_ = false;
    eng::Vec2 aimed_;  // the target it keeps under, to stay with it
    bool aiming_ = false;
    int lastLives_ = -1;
    int livesLost_ = 0;
    int bombsTapped_ = 0;

    // The last views, for the delay: a ring, newest at kept_[(keptNext_ + n - 1) % n].
    std::vector<BattleView> kept_;
    std::vector<double> keptAt_;
    int keptNext_ = 0;
    int keptCount_ = 0;
    double clock_ = 0;

    // Per-decision scratch, reused.
    eng::Vec2 hull_;
    float hullSideScale_ = 0;
    std::vector<Threat> threats_;  // by step: threats_[stepStart_[k] .. stepStart_[k + 1])
    std::vector<int> stepStart_;
    std::vector<eng::Vec2> candidates_;
    std::vector<float> springA_, springB_;  // craft response to a goal at each step ahead
    std::vector<FingerAction> actions_;
};
