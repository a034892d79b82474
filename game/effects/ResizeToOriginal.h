#pragma once
// Grows (or shrinks) the clip height of a ClipSpriteBatchNode to a target over the duration,
// keeping a head sprite riding on the clip's top edge at the craft's x.
#include "engine/actions/ActionInterval.h"

namespace eng {
class Sprite;
}

class ResizeToOriginal : public eng::ActionInterval {
public:
    static ResizeToOriginal* create(float duration, float height, eng::Sprite* header);
    bool initWithDuration(float duration, float height, eng::Sprite* header);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    ResizeToOriginal* clone() const override;

    float getStartHeight() const { return startHeight_; }
    float getTargetHeight() const { return targetHeight_; }
    float getHeightDelta() const { return heightDelta_; }
    eng::Sprite* getHeaderSprite() const { return headerSprite_; }

private:
    float startHeight_ = 0;
    float targetHeight_ = 0;
    float heightDelta_ = 0;
    eng::Sprite* headerSprite_ = nullptr;  // not retained: the beam owns it
};
