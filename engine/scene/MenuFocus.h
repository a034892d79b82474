#pragma once
// Keyboard and gamepad focus over the menus of the running scene: a direction moves a visible
// highlight from one pressable item (or focus target, such as a slider) to the next, in
// reading order (top to bottom, then left to right); activating it presses the item as a
// finger would, adjusting it steps a focus target. Only the menus asked first for touches take
// part, so a question laid over a screen keeps the focus to its own buttons.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace eng {

class FocusTarget;
class Menu;

class MenuFocus {
public:
    // How much larger the focused item is drawn.
    static constexpr float kFocusScale = 1.12f;

    // Moves the focus by `step` items (negative: back), wrapping; the first move focuses the
    // first item. Returns false when the running scene has nothing to focus.
    bool move(int step);
    // Presses the focused item; false when nothing is focused any more.
    bool activate();
    // Steps the focused target by `step`; false when the focus is not on one (the caller
    // then moves the focus instead).
    bool adjust(int step);
    // Drops the highlight (a touch came, the scene changed).
    void clear();
    // The focused menu item or focus target's node (null: none).
    Node* focused() const { return focused_.get(); }

private:
    void collectItems(std::vector<Node*>& out) const;
    bool stillShown() const;
    void show(Node* node);

    RefPtr<Node> focused_;
    float focusedScaleX_ = 1, focusedScaleY_ = 1;
};

}  // namespace eng
