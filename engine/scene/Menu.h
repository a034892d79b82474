#pragma once
// Layer of menu items. While touch is enabled it is a targeted single-touch handler with
// priority -128 that swallows the touches it claims: a touch that begins on an enabled,
// visible item selects it, sliding off unselects it, and lifting the finger on it activates it.
// By default the menu fills the window and its origin is the window's centre.
#include <initializer_list>
#include <vector>

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace eng {

constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer, public TargetedTouchDelegate {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    Menu();
    ~Menu() override;
    // Starts with touch enabled, filling the window, origin at the window's centre.
    bool initWithArray(const std::vector<MenuItem*>& items);
    bool init() override { return initWithArray({}); }

    // Stacks the items top to bottom about the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5);
    // Lines the items up left to right about the menu's origin, `padding` points apart.
    void alignItemsHorizontally(float padding = 5);

    // An enabled menu with touch enabled reacts to touches; a disabled one ignores them.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // True while a touch could press one of its items: enabled, touch on, running and shown.
    bool acceptsInput() const { return enabled_ && isTouchEnabled() && isRunning() && visibleUpToRoot(); }
    // Priority of its touch handler: lower numbers are asked first (a question over a screen).
    virtual int handlerPriority() const { return kMenuHandlerPriority; }
    // The item under the finger while a touch is tracked, else null.
    MenuItem* getSelectedItem() const { return selectedItem_; }

    // Registers as the menu's targeted handler (priority -128, swallowing).
    void registerWithTouchDispatcher() override;
    void unregisterWithTouchDispatcher() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    // The enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch);
    bool visibleUpToRoot() const;

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr;  // a child of the menu, so kept alive by it
};

}  // namespace eng
