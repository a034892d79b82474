#pragma once
// Jolts its target to random offsets about the origin every frame, then puts it back where it
// found it. The battle layer shakes with it when a bomb goes off.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

class Shake : public eng::ActionInterval {
public:
    static Shake* actionWithDuration(float duration, float strengthX, float strengthY);
    static Shake* actionWithDuration(float duration, float strength);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    Shake* clone() const override;

    const eng::Vec2& getRestPosition() const { return restPosition_; }
    float getStrengthX() const { return strengthX_; }
    float getStrengthY() const { return strengthY_; }

private:
    eng::Vec2 restPosition_;
    float strengthX_ = 0;
    float strengthY_ = 0;
};

// lo + (lrand48 scaled to 0..1) * (hi - lo), in single precision.
float shakeRandomRange(float lo, float hi);
