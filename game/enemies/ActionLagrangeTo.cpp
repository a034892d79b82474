/*
 * Moves a node along the parabola through three points, each reached at its own knot. Setup stores
 * the middle, the end and the knots; the start point is filled in when the move begins, and each
 * update then evaluates the curve at the clamped progress.
 */
#include "enemies/ActionLagrangeTo.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

QuadParams quadParamsMake(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c) {
    QuadParams q;
    q.p[0] = a;
    q.p[1] = b;
    q.p[2] = c;
    return q;
}

eng::Vec2 aitkenLagrangeStep2(float t, const eng::Vec2* p, const float* k) {
    eng::Vec2 result(0, 0);
    for (int i = 0; i < 3; ++i) {
        float basis = 1.0f;
        for (int j = 0; j < 3; ++j) {
            if (j == i) continue;
            // Each weight is 1 at its own knot and 0 at the other two, so the knots must differ or
            // this divides by zero. With knots 0, 0.5, 1 and t = 0.25 the weights are 0.375, 0.75
            // and -0.125.
            basis *= (t - k[j]);
            basis /= (k[i] - k[j]);
        }
        result += p[i] * basis;
    }
    return result;
}

ActionLagrangeTo* ActionLagrangeTo::create(float duration, const CurveConfig& config, const float* knots) {
    auto* action = new ActionLagrangeTo();
    return eng::autoreleaseIfInit(action, action->initWithDuration(duration, config, knots));
}

bool ActionLagrangeTo::initWithDuration(float duration, const CurveConfig& config, const float* k) {
    if (!eng::ActionInterval::initWithDuration(duration)) return false;
    quadPoints = quadParamsMake(eng::Vec2(0, 0), config.controlPoint_1, config.endPosition);
    // Null knots give the even spacing 0, 0.5, 1.
    for (int i = 0; i < 3; ++i) knots[i] = k ? k[i] : 0.5f * static_cast<float>(i);
    return true;
}

void ActionLagrangeTo::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target) quadPoints.p[0] = target->getPosition();
}

void ActionLagrangeTo::update(float t) {
    if (!target_) return;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    target_->setPosition(aitkenLagrangeStep2(t, quadPoints.p, knots));
}

ActionLagrangeTo* ActionLagrangeTo::clone() const {
    CurveConfig config;
    config.endPosition = quadPoints.p[2];
    config.controlPoint_1 = quadPoints.p[1];
    return create(duration_, config, knots);
}

ActionLagrangeTo* ActionLagrangeTo::reverse() const {
    // Back through the middle to where this move started, the knots mirrored.
    CurveConfig config;
    config.endPosition = quadPoints.p[0];
    config.controlPoint_1 = quadPoints.p[1];
    // Knots 0, 0.3, 1 become 0, 0.7, 1, still ascending.
    const float mirrored[3] = {1 - knots[2], 1 - knots[1], 1 - knots[0]};
    return create(duration_, config, mirrored);
}
