#pragma once
// Carries a node along a quadratic Lagrange curve through its start, a middle and an end point.
// With chord-length knots the node keeps a roughly even speed along the segment.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

// End point and control points of a curved move; only the end and the first control point
// (the middle of the curve) are read.
struct CurveConfig {
    eng::Vec2 endPosition;
    eng::Vec2 controlPoint_1;
    eng::Vec2 controlPoint_2;
};

// Three points of one curve segment, in the order they are passed.
struct QuadParams {
    eng::Vec2 p[3];
};

QuadParams quadParamsMake(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c);

// The curve through p[0], p[1], p[2] at parameters k[0], k[1], k[2], evaluated at t.
eng::Vec2 aitkenLagrangeStep2(float t, const eng::Vec2* p, const float* k);

class ActionLagrangeTo : public eng::ActionInterval {
public:
    // Auto-released; null when the interval action cannot be set up. `knots` holds three values.
    static ActionLagrangeTo* create(float duration, const CurveConfig& config, const float* knots);
    bool initWithDuration(float duration, const CurveConfig& config, const float* knots);

    // The start point is wherever the target is when the move begins.
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    ActionLagrangeTo* clone() const override;
    // The same curve run from the end back to the start.
    ActionLagrangeTo* reverse() const;

    const QuadParams& getQuadPoints() const { return quadPoints; }
    const float* getKnots() const { return knots; }

    QuadParams quadPoints;
    float knots[3] = {0, 0.5f, 1};
};
