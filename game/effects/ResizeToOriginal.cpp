/*
 * Moves the clip height of a ClipSpriteBatchNode in a straight line from its height at the start
 * to a target. create stores the target height and the head sprite, startWithTarget measures the
 * distance, and update applies it, so update relies on startWithTarget having run.
 */
#include "effects/ResizeToOriginal.h"

#include "effects/ClipSpriteBatchNode.h"
#include "effects/EffectsContext.h"
#include "engine/scene/Sprite.h"

ResizeToOriginal* ResizeToOriginal::create(float duration, float height, eng::Sprite* header) {
    auto* action = new ResizeToOriginal();
    return eng::autoreleaseIfInit(action, action->initWithDuration(duration, height, header));
}

bool ResizeToOriginal::initWithDuration(float duration, float height, eng::Sprite* header) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    targetHeight_ = height;
    headerSprite_ = header;
    return true;
}

void ResizeToOriginal::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    // For another kind of target the heights stay as they were and update does nothing.
    if (auto* clip = dynamic_cast<ClipSpriteBatchNode*>(target)) {
        startHeight_ = clip->clipRect.size.height;
        heightDelta_ = targetHeight_ - startHeight_;
    }
}

void ResizeToOriginal::update(float t) {
    auto* clip = dynamic_cast<ClipSpriteBatchNode*>(target_);
    if (!clip) return;
    // From 100 to 400 the delta is 300, so t = 0.5 gives 250.
    const float h = startHeight_ + t * heightDelta_;
    // The clip is in design points, so it spans the window's width in points: the full
    // visible width whatever the screen's pixel size.
    clip->clipRect = eng::Rect(0, 0, effects::windowSize().width, h);
    if (headerSprite_) {
        if (eng::Node* fighter = effects::currentFighter())
            headerSprite_->setPosition(eng::Vec2(fighter->getPositionX(), h - 2));
    }
}

// The copy takes the settings but not the start height, which it measures itself when started.
ResizeToOriginal* ResizeToOriginal::clone() const { return create(getDuration(), targetHeight_, headerSprite_); }
