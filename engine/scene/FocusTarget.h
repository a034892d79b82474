#pragma once
// A control other than a menu item that the keyboard and pad focus can rest on (a slider): it
// shows the focus itself, and left and right steps adjust it.

namespace eng {

class Node;

class FocusTarget {
public:
    virtual ~FocusTarget() = default;
    // Running, visible and enabled: it can take the focus now.
    virtual bool acceptsFocus() const = 0;
    // Ranks with the menus whose handler priority this is (the lowest present takes part, so
    // a question over a screen keeps the focus to itself).
    virtual int focusPriority() const = 0;
    // The node that sets the target's place in reading order.
    virtual Node* focusNode() = 0;
    virtual void showFocus(bool on) = 0;
    // One step (negative: down); the target decides how far a step goes.
    virtual void adjustByFocus(int step) = 0;
};

}  // namespace eng
