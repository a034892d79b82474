/*
 * Holds a list of sprite frames with a delay and loop count, and plays it on a sprite as a timed
 * action. Animate takes its length from the Animation once, at init, while each update reads the
 * frame count and loops again. startWithTarget() resets the index and may remember the sprite's
 * frame, update() turns progress into an index, and stop() puts the remembered frame back. Clones
 * share one Animation.
 */
#include "engine/scene/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

Animation* Animation::create() { return createWithSpriteFrames({}, 0, 1); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    auto* animation = new Animation();
    if (animation->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation::Animation() = default;
Animation::~Animation() = default;

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    frames_.clear();
    // Null entries are dropped here, so the frame count, and with it the duration, can be smaller
    // than the input list. Duplicates stay and take a turn each.
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    delayPerUnit_ = std::max(0.0f, delayPerUnit);
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return;
    Size s = texture->getContentSize();
    addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    if (animate->initWithAnimation(animation)) {
        animate->autorelease();
        return animate;
    }
    delete animate;
    return nullptr;
}

Animate::Animate() = default;
Animate::~Animate() = default;

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // Zero loops count as one play, both here and in update(). Four frames at 0.1 s with 3 loops
    // give 1.2 s; the product is fixed now, so a later change of delay doesn't alter this action.
    float loops = static_cast<float>(std::max(1u, animation->getLoops()));
    return ActionInterval::initWithDuration(animation->getDuration() * loops);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 matches no index, so the first update() sets its frame even when that is frame 0.
    currentFrame_ = -1;
    auto* sprite = target ? target->asSprite() : nullptr;
    // A repeat restarts this action each round: the frame from before the first round stays
    // the original (and is not captured again every round).
    if (sprite && animation_->getRestoreOriginalFrame() && (!originalFrame_ || originalFor_ != target)) {
        originalFrame_ = sprite->displayFrame();
        originalFor_ = target;
    }
}

void Animate::update(float t) {
    auto* sprite = target_ ? target_->asSprite() : nullptr;
    size_t n = animation_->getFrameCount();
    if (!sprite || n == 0) return;
    float loops = static_cast<float>(std::max(1u, animation_->getLoops()));
    int index;
    if (t >= 1.0f) {
        index = static_cast<int>(n) - 1;
    } else {
        // With 2 loops and 4 frames, t = 0.7 gives 1.4 plays, of which 0.4 lies in the second, so
        // 0.4 * 4 = 1.6 picks frame 1. At t = 1 the fraction would fall back to 0 and show the
        // first frame, hence the separate branch for the end.
        float within = t * loops;
        within -= std::floor(within);
        index = std::min(static_cast<int>(within * static_cast<float>(n)), static_cast<int>(n) - 1);
    }
    // The sprite is touched only when the index changes, not on each tick.
    if (index != currentFrame_) {
        sprite->setSpriteFrame(animation_->getFrame(static_cast<size_t>(index)));
        currentFrame_ = index;
    }
}

void Animate::stop() {
    auto* sprite = target_ ? target_->asSprite() : nullptr;
    // Runs before the base class's stop, while target_ still names the sprite.
    if (sprite && originalFrame_) sprite->setSpriteFrame(originalFrame_.get());
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    auto* copy = new Animate();
    copy->initWithAnimation(animation_.get());
    copy->autorelease();
    return copy;
}

}  // namespace eng
