/*
 * Turns a held direction into the touch events of one finger. steer puts the finger down below the
 * craft, slides it by speed and frame time, and lifts it when the direction or the battle ends.
 * down_ keeps the events in order: one began, then moves, then one ended.
 */
#include "hosts/common/VirtualFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "hosts/common/GameCommands.h"
#include "hosts/common/HostRunner.h"

void designToFramePixels(const eng::Vec2& design, float& px, float& py) {
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Rect vp = scenes.getViewportRect();
    const eng::Size win = scenes.getWinSize();
    px = vp.origin.x + design.x * vp.size.width / win.width;
    // Flips y: with a frame 1000 high and a viewport 800 high starting at 100, design y 100 of 400
    // gives 1000 - (100 + 200) = 700.
    py = scenes.getFrameSize().height - (vp.origin.y + design.y * vp.size.height / win.height);
}

void VirtualFinger::send(HostRunner& runner, int phase) {
    const int id = kTouchId;
    float x, y;
    designToFramePixels(at_, x, y);
    if (phase == 0) runner.touchesBegin(1, &id, &x, &y);
    else if (phase == 1) runner.touchesMove(1, &id, &x, &y);
    else runner.touchesEnd(1, &id, &x, &y);
}

void VirtualFinger::steer(HostRunner& runner, eng::Vec2 direction, bool slow, float dt) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Written as a negation so that a NaN length lifts the finger too.
    if (!(length > 0.05f) || !battleInPlay()) {
        lift(runner);
        return;
    }
    if (length > 1) direction = direction * (1 / length);
    if (!down_) {
        eng::Vec2 craft;
        if (!craftPosition(craft)) return;
        at_ = eng::Vec2(craft.x, craft.y - kCraftAboveFinger);
        down_ = true;
        send(runner, 0);
    }
    const float speed = slow ? kSlowSpeed : kSpeed;
    // The clamp limits one step to 72 points at full speed (720 * 0.1), however long the frame
    // took.
    at_ = at_ + direction * (speed * std::clamp(dt, 0.0f, 0.1f));
    // Held where the craft can still follow: a finger run off past the border would have to
    // come all the way back before the craft moved again.
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Vec2 origin = scenes.getVisibleOrigin();
    const eng::Size visible = scenes.getVisibleSize();
    at_.x = std::clamp(at_.x, origin.x, origin.x + visible.width);
    // The range sits 30 points lower than the visible area, because the craft flies that far above
    // the finger.
    at_.y = std::clamp(at_.y, origin.y - kCraftAboveFinger, origin.y + visible.height - kCraftAboveFinger);
    send(runner, 1);
}

void VirtualFinger::lift(HostRunner& runner) {
    if (!down_) return;
    down_ = false;
    send(runner, 2);
}
