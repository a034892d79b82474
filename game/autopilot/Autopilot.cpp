#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

namespace {

// The battle pulls the craft 30 points above the finger.
constexpr float kFingerBelowCraft = 30;
// The craft chases its drag point like a critically damped spring of 2.5 Hz.
constexpr float kCraftOmega = 2.0f * 3.14159265f * 2.5f;
// Steps of the look-ahead; a bullet counts as its picture grown by the way it flies in half a
// step, so none slips between two steps.
constexpr float kStep = 1.0f / 30;
// A jet turns to face where it flies, and its body is as wide as the turned picture shows:
// up to 1.4 times its half size, at 45 degrees.
constexpr float kBodyShare = 1.3f;
constexpr float kSmallestHull = 18;
constexpr float kHitCost = 1000;
constexpr float kNearMissCost = 40;
constexpr float kGoalCostPerPoint = 0.15f;
constexpr float kWanderCostPerPoint = 0.02f;
// Where the craft waits when nothing needs it: low, with time to see bullets coming.
constexpr float kHomeHeight = 170;
// Higher up, bodies coming in at the top leave no time to turn away.
constexpr float kHighestShare = 0.5f;
// Enemies fire from where they are: keep this far from them when there is a choice.
constexpr float kKeepAway = 160;
constexpr float kKeepAwayCost = 0.3f;
// Hurt, it leaves pickups above this height alone unless they mend.
constexpr float kHurtPickupHeight = 330;
constexpr float kPlayerShotSpeed = 900;
// A target must be this far above the craft to be worth keeping under.
constexpr float kTargetMinAbove = 80;
constexpr float kStickToTarget = 150;
constexpr float kPickupReach = 320;
constexpr float kBombCooldown = 4.5f;
constexpr float kLowHealth = 0.35f;
// A weak player sees this late; the views kept for it cover it at up to 160 frames a second.
constexpr float kLongestDelay = 0.3f;
constexpr int kKeptViews = 48;
constexpr int kDirections = 16;
const float kRadii[] = {35, 70, 120, 190, 280};
constexpr int kRings = sizeof kRadii / sizeof kRadii[0];

float lerp(float a, float b, double t) { return a + (b - a) * static_cast<float>(t); }

}  // namespace

Autopilot::Autopilot(double skill) : skill_(std::clamp(skill, 0.0, 1.0)) {
    // A weak player reacts late, looks a short way ahead, moves the finger slowly and only
    // thinks of short moves.
    const double square = skill_ * skill_;
    replanEvery_ = 0.40f * static_cast<float>(std::pow(1 - skill_, 0.7));
    delay_ = lerp(kLongestDelay, 0, skill_);
    lookAhead_ = lerp(0.15f, 0.8f, square);
    fingerSpeed_ = lerp(500, 2400, square);
    clearance_ = lerp(2, 16, square);
    bombTrapTime_ = lerp(0.1f, 0.35f, skill_);
    radii_ = 2 + static_cast<int>(std::lround(3 * skill_));
    const int steps = static_cast<int>(std::ceil(lookAhead_ / kStep));
    springA_.resize(steps);
    springB_.resize(steps);
    for (int k = 0; k < steps; ++k) {
        const float t = (k + 1) * kStep, decay = std::exp(-kCraftOmega * t);
        springA_[k] = (1 + kCraftOmega * t) * decay;
        springB_[k] = t * decay;
    }
    threats_.reserve(4096);
    stepStart_.reserve(springA_.size() + 1);
    candidates_.reserve(3 + kDirections * kRings);
    actions_.reserve(4);
    if (delay_ > 0) {
        kept_.resize(kKeptViews);
        keptAt_.resize(kKeptViews);
    }
}

const BattleView& Autopilot::seenLate(const BattleView& view, float dt) {
    if (kept_.empty()) return view;
    clock_ += dt;
    const int n = static_cast<int>(kept_.size());
    kept_[keptNext_] = view;  // copies into storage kept from before: nothing allocated
    keptAt_[keptNext_] = clock_;
    keptNext_ = (keptNext_ + 1) % n;
    keptCount_ = std::min(keptCount_ + 1, n);
    // The newest view old enough; the oldest kept while too few are.
    int at = (keptNext_ - keptCount_ + n) % n;
    for (int back = 1; back <= keptCount_; ++back) {
        const int i = (keptNext_ - back + n) % n;
        if (clock_ - keptAt_[i] + 1e-6 >= delay_) {
            at = i;
            break;
        }
    }
    return kept_[at];
}

void Autopilot::press(FingerAction::Phase phase, int finger, const eng::Vec2& p) {
    FingerAction a;
    a.phase = phase;
    a.finger = finger;
    a.point = p;
    actions_.push_back(a);
}

void Autopilot::liftAll() {
    if (fingerDown_) press(FingerAction::Phase::Ended, 0, finger_);
    if (bombFingerDown_) press(FingerAction::Phase::Ended, 1, bombPoint_);
    fingerDown_ = bombFingerDown_ = false;
}

eng::Vec2 Autopilot::clampCraft(const BattleView& view, const eng::Vec2& p) const {
    const eng::Rect& s = view.screen;
    return eng::Vec2(std::clamp(p.x, s.getMinX() + 22, s.getMaxX() - 22),
                     std::clamp(p.y, s.getMinY() + kFingerBelowCraft + 2, s.getMinY() + s.size.height * kHighestShare));
}

eng::Vec2 Autopilot::clampFinger(const BattleView& view, const eng::Vec2& p) const {
    const eng::Rect& s = view.screen;
    return eng::Vec2(std::clamp(p.x, s.getMinX() + 1, s.getMaxX() - 1),
                     std::clamp(p.y, s.getMinY() + 1, s.getMaxY() - 1));
}

bool Autopilot::onButton(const BattleView& view, const eng::Vec2& p) const {
    return view.bombButton.containsPoint(p) || view.pauseButton.containsPoint(p);
}

const std::vector<FingerAction>& Autopilot::decide(const BattleView& view, float dt) {
    actions_.clear();
    if (!view.inBattle) {
        liftAll();
        finished_ = false;
        havePlan_ = haveCraft_ = aiming_ = false;
        lastLives_ = -1;
        keptCount_ = 0;
        clock_ = 0;
        return actions_;
    }
    if (lastLives_ >= 0 && view.lives < lastLives_) livesLost_ += lastLives_ - view.lives;
    lastLives_ = view.lives;
    if (finished_) return actions_;
    if (view.ended) {
        liftAll();
        finished_ = true;
        return actions_;
    }
    if (view.paused) return actions_;
    // What moves is seen late; the end of the battle, the pause and its own finger at once.
    const BattleView& seen = seenLate(view, dt);

    bombCooldown_ = std::max(0.0f, bombCooldown_ - dt);
    if (bombFingerDown_) {
        press(FingerAction::Phase::Ended, 1, bombPoint_);
        bombFingerDown_ = false;
    }

    if (view.craft.present) {
        craftVelocity_ = haveCraft_ && dt > 0 ? (view.craft.position - lastCraft_) / dt : eng::Vec2();
        lastCraft_ = view.craft.position;
        haveCraft_ = true;
    } else {
        haveCraft_ = false;
        havePlan_ = false;
        return actions_;  // nothing to steer; the finger stays where it is
    }

    if (!fingerDown_) {
        // Put down just under the craft: either control mode then keeps the craft 30 points up.
        const eng::Vec2 p = view.craft.position - eng::Vec2(0, kFingerBelowCraft);
        if (p != clampFinger(view, p) || onButton(view, p)) return actions_;
        press(FingerAction::Phase::Began, 0, p);
        fingerDown_ = true;
        finger_ = p;
        goal_ = view.craft.position;
        return actions_;
    }

    sinceDecision_ += dt;
    // A craft not yet seen back after a loss: the goal stays as it was.
    if (seen.craft.present && (!havePlan_ || sinceDecision_ + 1e-6f >= replanEvery_)) {
        plan(seen);
        sinceDecision_ = 0;
        havePlan_ = true;
    }

    const eng::Vec2 want = clampFinger(view, goal_ - eng::Vec2(0, kFingerBelowCraft));
    const eng::Vec2 step = want - finger_;
    const float reach = fingerSpeed_ * std::max(dt, 0.0f);
    const float length = step.length();
    const eng::Vec2 next = length > reach ? finger_ + step * (reach / length) : want;
    if ((next - finger_).lengthSquared() > 0.0625f) {
        finger_ = next;
        press(FingerAction::Phase::Moved, 0, finger_);
    }

    if (trapped_ && view.bombs > 0 && view.bombButtonEnabled && bombCooldown_ <= 0 && !bombFingerDown_) {
        bombPoint_ = eng::Vec2(view.bombButton.getMidX(), view.bombButton.getMidY());
        press(FingerAction::Phase::Began, 1, bombPoint_);
        bombFingerDown_ = true;
        bombCooldown_ = kBombCooldown;
        ++bombsTapped_;
    }
    return actions_;
}

eng::Vec2 Autopilot::intent(const BattleView& view) {
    const eng::Vec2 c = view.craft.position;
    const float home = view.screen.getMinY() + kHomeHeight;

    // A pickup worth the trip: lives and weapons first, repairs when hurt.
    float bestPickup = kPickupReach;
    const BattleView::Pickup* chosen = nullptr;
    // Above this the craft never goes: waiting there under a pickup is waiting for a rammer.
    const float reachable = view.screen.getMinY() + view.screen.size.height * kHighestShare + view.craft.halfSize.y;
    for (const BattleView::Pickup& p : view.pickups) {
        if (p.position.y > reachable) continue;
        float value = 1;
        switch (p.kind) {
        case PickupKind::Life: value = 3; break;
        case PickupKind::Weapon: value = 2; break;
        case PickupKind::Bomb: value = 1.5f; break;
        case PickupKind::Health: value = view.health < 0.99f ? 2.5f : 0.3f; break;
        case PickupKind::Score: value = 1; break;
        }
        const bool mends = p.kind == PickupKind::Health || p.kind == PickupKind::Life;
        if (view.health < 0.5f && !mends && p.position.y > view.screen.getMinY() + kHurtPickupHeight) continue;
        const float d = p.position.distance(c) / value;
        if (d < bestPickup) {
            bestPickup = d;
            chosen = &p;
        }
    }
    if (chosen) {
        aiming_ = false;
        return chosen->position;
    }

    // Otherwise under the nearest target above, staying with the one already chosen.
    const BattleView::Enemy* target = nullptr;
    float bestScore = 1e9f;
    for (const BattleView::Enemy& e : view.enemies) {
        const float above = e.position.y - c.y;
        if (above < kTargetMinAbove || e.position.y > view.screen.getMaxY() - 10) continue;
        float score = std::fabs(e.position.x - c.x) + 0.25f * above;
        if (aiming_ && e.position.distance(aimed_) < 60) score -= kStickToTarget;
        if (score < bestScore) {
            bestScore = score;
            target = &e;
        }
    }
    if (!target) {
        aiming_ = false;
        return eng::Vec2(view.screen.getMidX(), home);
    }
    aiming_ = true;
    aimed_ = target->position;
    const float lead = (target->position.y - c.y) / kPlayerShotSpeed;
    return eng::Vec2(target->position.x + target->velocity.x * lead, home);
}

float Autopilot::outsideHull(const eng::Vec2& q) const {
    const float side = (2 * hull_.y * std::fabs(q.x) + hull_.x * (q.y - hull_.y)) * hullSideScale_;
    return std::max(side, -q.y - hull_.y);
}

Autopilot::Plan Autopilot::judge(const eng::Vec2& craft, const eng::Vec2& target) const {
    Plan plan;
    plan.point = target;
    const eng::Vec2 from = craft - target;
    const int steps = static_cast<int>(springA_.size());
    for (int k = 0; k < steps; ++k) {
        const float t = (k + 1) * kStep;
        const float weight = 1.0f - 0.5f * t / lookAhead_;
        const eng::Vec2 p = target + from * springA_[k] + craftVelocity_ * springB_[k];
        bool hit = false;
        for (int j = stepStart_[k]; j < stepStart_[k + 1]; ++j) {
            const Threat& threat = threats_[j];
            const eng::Vec2 q = threat.at - p;
            const float reach = threat.radius + clearance_;
            // Most threats are plainly clear of the craft's box.
            if (std::fabs(q.x) > hull_.x + reach || std::fabs(q.y) > hull_.y + reach) continue;
            const float d = outsideHull(q) - threat.radius;
            if (d < 0) {
                hit = true;
                plan.cost += kHitCost * weight;
            } else if (d < clearance_) {
                plan.cost += kNearMissCost * weight * (1 - d / clearance_);
            }
        }
        if (hit && plan.firstHit < 0) plan.firstHit = t;
    }
    return plan;
}

void Autopilot::gatherThreats(const BattleView& view, float farthestMove) {
    const eng::Vec2 c = view.craft.position;
    const float hullReach = hull_.length() + clearance_;
    const float drift = craftVelocity_.length();
    threats_.clear();
    stepStart_.clear();
    for (size_t k = 0; k < springA_.size(); ++k) {
        stepStart_.push_back(static_cast<int>(threats_.size()));
        const float t = (k + 1) * kStep;
        // Every course weighed keeps the craft within this distance of where it is now.
        const float range = farthestMove * (1 - springA_[k]) + drift * springB_[k] + hullReach;
        for (const BattleView::Bullet& b : view.bullets) {
            const Threat threat{b.position + b.velocity * t, b.radius + 0.5f * kStep * b.velocity.length()};
            const float r = range + threat.radius;
            if ((threat.at - c).lengthSquared() < r * r) threats_.push_back(threat);
        }
        for (const BattleView::Enemy& e : view.enemies) {
            if (e.ground) continue;
            const Threat threat{e.position + e.velocity * t, std::max(e.halfSize.x, e.halfSize.y) * kBodyShare};
            const float r = range + threat.radius;
            if ((threat.at - c).lengthSquared() < r * r) threats_.push_back(threat);
        }
    }
    stepStart_.push_back(static_cast<int>(threats_.size()));
}

void Autopilot::plan(const BattleView& view) {
    const eng::Vec2 c = view.craft.position;
    const eng::Vec2 wish = clampCraft(view, intent(view));

    candidates_.clear();
    candidates_.push_back(clampCraft(view, c));
    candidates_.push_back(wish);
    candidates_.push_back(clampCraft(view, goal_));
    for (int ring = 0; ring < radii_; ++ring) {
        const float r = kRadii[ring];
        for (int d = 0; d < kDirections; ++d) {
            const float a = 2.0f * 3.14159265f * d / kDirections;
            candidates_.push_back(clampCraft(view, c + eng::Vec2(std::cos(a), std::sin(a)) * r));
        }
    }

    // A craft without its picture still has a body.
    hull_ = eng::Vec2(std::max(view.craft.halfSize.x, kSmallestHull), std::max(view.craft.halfSize.y, kSmallestHull));
    hullSideScale_ = 1 / std::sqrt(4 * hull_.y * hull_.y + hull_.x * hull_.x);
    float farthest = 0;
    for (const eng::Vec2& p : candidates_) farthest = std::max(farthest, p.distance(c));
    gatherThreats(view, farthest);

    Plan best;
    bool first = true;
    for (const eng::Vec2& p : candidates_) {
        Plan option = judge(c, p);
        option.cost += kGoalCostPerPoint * p.distance(wish) + kWanderCostPerPoint * p.distance(goal_);
        for (const BattleView::Enemy& e : view.enemies) {
            const float d = e.position.distance(p) - std::min(e.halfSize.x, e.halfSize.y);
            if (d < kKeepAway) option.cost += kKeepAwayCost * (kKeepAway - d);
        }
        if (first || option.cost < best.cost) {
            best = option;
            first = false;
        }
    }
    goal_ = best.point;
    // Worn down, any hit ahead is the last one.
    const float trapTime = view.health < kLowHealth ? lookAhead_ : bombTrapTime_;
    trapped_ = best.firstHit >= 0 && best.firstHit < trapTime;
}
