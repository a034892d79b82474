#pragma once
// Sprite-frame animation: a list of frames shown for `delayPerUnit` seconds each, and the
// Animate action that plays one on a Sprite.
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite;

class Animation : public Ref {
public:
    static Animation* create();
    // `loops` plays of all frames make one run of an Animate.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    Animation();
    ~Animation() override;
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    // Null frames are skipped.
    void addSpriteFrame(SpriteFrame* frame);
    // Adds the whole image as one frame (through the texture cache); a missing image is skipped.
    void addSpriteFrameWithFile(const std::string& file);
    // Adds the frame of that name from the sprite-frame cache; an unknown name is skipped.
    void addSpriteFrameWithName(const std::string& name);

    size_t getFrameCount() const { return frames_.size(); }
    SpriteFrame* getFrame(size_t i) const { return frames_[i].get(); }
    void setDelayPerUnit(float d) { delayPerUnit_ = d; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned n) { loops_ = n; }
    unsigned getLoops() const { return loops_; }
    // Put the sprite's original frame back when the Animate stops.
    void setRestoreOriginalFrame(bool v) { restoreOriginalFrame_ = v; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // Seconds for one play of all frames.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Shows the animation's frames in turn on a Sprite target; lasts loops x frames x delay.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate();
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    const Node* originalFor_ = nullptr;  // compared only, never used
    int currentFrame_ = -1;
};

}  // namespace eng
