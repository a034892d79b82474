#pragma once
// A horizontal slider: a track picture and a knob the player drags along it, mapping the
// knob's place linearly to a value between minValue and maxValue. The slider's origin is the
// track's centre; it answers touches in a band trackHeight high over the track. The keyboard
// and pad focus can rest on it: the knob grows, and left and right move it a tenth of the range.
#include <functional>

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/FocusTarget.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}  // namespace eng

class Slider : public eng::Node, public eng::TargetedTouchDelegate, public eng::FocusTarget {
public:
    // Receives the slider as sender after each change of value.
    using Handler = std::function<void(eng::Ref* sender)>;

    // Null when either picture cannot be loaded.
    static Slider* SliderWithFiles(const char* trackFile, const char* knobFile, eng::Ref* target = nullptr,
                                   Handler selector = nullptr);
    static Slider* SliderWithSprites(eng::Sprite* track, eng::Sprite* knob, eng::Ref* target = nullptr,
                                     Handler selector = nullptr);
    ~Slider() override;
    bool InitWithFiles(const char* trackFile, const char* knobFile, eng::Ref* target, Handler selector);
    bool InitWithSprites(eng::Sprite* track, eng::Sprite* knob, eng::Ref* target, Handler selector);

    // Clamped into the range; ignored while the slider is disabled.
    void SetValue(float v);
    // Puts the knob at x (slider coordinates, clamped to the track) and takes the value there,
    // enabled or not.
    void setValueByX(float x);
    float getValue() const { return value; }

    // The touch in screen coordinates (origin bottom left).
    eng::Vec2 getTouchPoint(eng::Touch* touch) const;
    // p (screen coordinates) lies in the touch band.
    bool containsPoint(const eng::Vec2& p) const;
    // p lies in the band and within half a knob of the knob's centre.
    bool knobTouched(const eng::Vec2& p) const;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    // A tenth of the range per step.
    static constexpr int kFocusSteps = 10;
    bool acceptsFocus() const override;
    int focusPriority() const override;
    eng::Node* focusNode() override { return this; }
    void showFocus(bool on) override;
    void adjustByFocus(int step) override;

    eng::Sprite* getKnob() const { return knob; }
    eng::Sprite* getTrack() const { return track; }

    float minValue = 0;
    float maxValue = 0;
    float value = 0;
    eng::Ref* target = nullptr;  // not retained
    Handler selector;
    bool isTracking = false;
    bool trackOutside = true;
    bool jumpToTouch = false;
    bool enabled = true;
    float trackWidth = 0;
    float trackHeight = 0;
    eng::Sprite* track = nullptr;
    eng::Sprite* knob = nullptr;

private:
    bool visibleUpToRoot() const;
    void notifyTarget();
};
