/*
 * Turns a drag, a focus step or a direct call into a value and a matching knob position.
 * SetValue() starts from the value and setValueByX() from the position; both update the two
 * together and then notify the target. Between onEnter() and onExit() the slider is registered for
 * touches: touchBegan() decides whether to claim one, and isTracking carries that decision to
 * touchMoved().
 */
#include "menus/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

// Height of the touch band, whatever the height of the track picture.
constexpr float kTrackHeight = 45;
// How much larger the knob is drawn while the focus is on the slider.
constexpr float kFocusedKnobScale = 1.35f;

}  // namespace

Slider* Slider::SliderWithFiles(const char* trackFile, const char* knobFile, eng::Ref* target, Handler selector) {
    auto* slider = new Slider();
    return eng::autoreleaseIfInit(slider, slider->InitWithFiles(trackFile, knobFile, target, std::move(selector)));
}

Slider* Slider::SliderWithSprites(eng::Sprite* track, eng::Sprite* knob, eng::Ref* target, Handler selector) {
    auto* slider = new Slider();
    return eng::autoreleaseIfInit(slider, slider->InitWithSprites(track, knob, target, std::move(selector)));
}

Slider::~Slider() = default;

bool Slider::InitWithFiles(const char* trackFile, const char* knobFile, eng::Ref* listener, Handler handler) {
    eng::Sprite* trackSprite = trackFile ? eng::Sprite::create(trackFile) : nullptr;
    eng::Sprite* knobSprite = knobFile ? eng::Sprite::create(knobFile) : nullptr;
    if (!trackSprite || !knobSprite) return false;
    if (!InitWithSprites(trackSprite, knobSprite, listener, std::move(handler))) return false;
    // Replaces the 100 set by InitWithSprites(), so it has to come after that call.
    maxValue = 1.0f;
    return true;
}

bool Slider::InitWithSprites(eng::Sprite* trackSprite, eng::Sprite* knobSprite, eng::Ref* t, Handler s) {
    if (!trackSprite || !knobSprite || !init()) return false;
    track = trackSprite;
    knob = knobSprite;
    target = t;
    selector = std::move(s);
    minValue = 0;
    maxValue = 100.0f;
    addChild(track);
    addChild(knob);
    // Sliders made from ready sprites answer like any other (no screen wants them frozen).
    enabled = true;
    trackWidth = track->getContentSize().width;
    trackHeight = kTrackHeight;
    // Knob at the left end until a value is set.
    knob->setPositionX(-trackWidth * 0.5f);
    return true;
}

void Slider::SetValue(float v) {
    if (!enabled) return;
    v = std::clamp(v, minValue, maxValue);
    // A NaN fails every comparison, so the clamp lets it through; the negated test catches it.
    if (!(v >= minValue)) v = minValue;  // NaN
    value = v;
    const float range = maxValue - minValue;
    // On a track 200 wide with a range of 0 to 1, 0.75 gives 0.75 * 200 - 100 = 50. An empty range
    // parks the knob at the left end instead of dividing by zero.
    const float x = range > 0 ? (v - minValue) / range * trackWidth - trackWidth * 0.5f : -trackWidth * 0.5f;
    knob->setPositionX(x);
    notifyTarget();
}

void Slider::setValueByX(float x) {
    const float half = trackWidth * 0.5f;
    x = std::clamp(x, -half, half);
    knob->setPositionX(x);
    // The inverse of SetValue(): x = 50 on a track 200 wide gives (50 + 100) / 200 = 0.75 of the
    // range.
    value = trackWidth > 0 ? minValue + (x + half) / trackWidth * (maxValue - minValue) : minValue;
    notifyTarget();
}

// Needs both parts: a handler given without a target is not called.
void Slider::notifyTarget() {
    if (target && selector) selector(this);
}

eng::Vec2 Slider::getTouchPoint(eng::Touch* touch) const {
    return eng::SceneManager::instance().convertToGL(touch->getLocationInView());
}

bool Slider::containsPoint(const eng::Vec2& p) const {
    const eng::Vec2 local = convertToNodeSpace(p);
    return eng::Rect(-trackWidth * 0.5f, -trackHeight * 0.5f, trackWidth, trackHeight).containsPoint(local);
}

bool Slider::knobTouched(const eng::Vec2& p) const {
    if (!containsPoint(p)) return false;
    const eng::Vec2 local = convertToNodeSpace(p);
    return std::fabs(local.x - knob->getPositionX()) < knob->getContentSize().width * 0.5f;
}

// A hidden ancestor hides the slider while its own flag stays true, so the whole chain is checked.
bool Slider::visibleUpToRoot() const {
    for (const eng::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Slider::acceptsFocus() const { return enabled && isRunning() && visibleUpToRoot(); }

// The slider sits among its screen's buttons, so it takes the focus with them.
int Slider::focusPriority() const { return eng::kMenuHandlerPriority; }

void Slider::showFocus(bool on) {
    if (knob) knob->setScale(on ? kFocusedKnobScale : 1.0f);
}

// Onto the next tenth, so a knob dragged between marks steps onto one.
void Slider::adjustByFocus(int step) {
    const float tenth = (maxValue - minValue) / kFocusSteps;
    if (!(tenth > 0)) return;
    // The 0.01 absorbs rounding, so a value a hair off a mark counts as on it. With tenths of 0.1,
    // 0.33 is 3.3 steps: right gives floor(3.31) + 1 = 4, left gives ceil(3.29) - 1 = 3.
    // SetValue() clamps at the ends.
    const float at = (value - minValue) / tenth;
    const float next = step > 0 ? std::floor(at + 0.01f) + step : std::ceil(at - 0.01f) + step;
    SetValue(minValue + next * tenth);
}

void Slider::onEnter() {
    eng::Node::onEnter();
    eng::SceneManager::instance().getTouchDispatcher().addTargetedDelegate(this, 0, true);
}

void Slider::onExit() {
    eng::SceneManager::instance().getTouchDispatcher().removeDelegate(static_cast<eng::TargetedTouchDelegate*>(this));
    // A drag cut short by leaving the screen must not go on when the slider returns.
    isTracking = false;
    eng::Node::onExit();
}

bool Slider::touchBegan(eng::Touch* touch) {
    if (!visibleUpToRoot() || !enabled) return false;
    const eng::Vec2 p = getTouchPoint(touch);
    if (!containsPoint(p)) return false;
    bool claimed;
    if (jumpToTouch) {
        setValueByX(convertToNodeSpace(p).x);
        claimed = true;
    } else {
        // Without jumpToTouch, a press on the bare track is refused; the drag has to start on the
        // knob.
        claimed = knobTouched(p);
    }
    isTracking = claimed;
    return claimed;
}

void Slider::touchMoved(eng::Touch* touch) {
    if (!visibleUpToRoot() || !enabled || !isTracking) return;
    const eng::Vec2 p = getTouchPoint(touch);
    // The finger may stray off the band, as setValueByX() clamps to the track. Without
    // trackOutside, leaving the band ends the drag until a new touch.
    if (trackOutside) {
        setValueByX(convertToNodeSpace(p).x);
        return;
    }
    if (containsPoint(p)) setValueByX(convertToNodeSpace(p).x);
    else isTracking = false;
}

void Slider::touchEnded(eng::Touch*) { isTracking = false; }
void Slider::touchCancelled(eng::Touch*) { isTracking = false; }
