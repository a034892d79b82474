/*
 * Turns a single touch into a press of one child item. touchBegan claims the touch and selects the
 * item under it, touchMoved shifts the selection as the finger slides, and touchEnded activates
 * whatever is still selected. tracking_ marks a claimed touch, while selectedItem_ may be null
 * during it because the finger can be between items. The align methods place the children around
 * the origin, which sits at the window's centre.
 */
#include "engine/scene/Menu.h"

#include "engine/core/SceneManager.h"

namespace eng {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu::Menu() = default;
Menu::~Menu() = default;

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = SceneManager::instance().getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    // Children are placed relative to this point: in a 960 by 640 window an item at (0, 0) appears
    // at (480, 320).
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z value, so {a, null, b} gives a 0 and b 1.
        if (item) addChild(item, z++);
    }
    enabled_ = true;
    tracking_ = false;
    selectedItem_ = nullptr;
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    SceneManager::instance().getTouchDispatcher().addTargetedDelegate(this, kMenuHandlerPriority, true);
}

void Menu::unregisterWithTouchDispatcher() {
    SceneManager::instance().getTouchDispatcher().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Menu::onExit() {
    // A finger still down when the menu leaves the screen must not leave an item pressed.
    if (tracking_) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // selectedItem_ holds no reference, so it is cleared before the child can be freed. tracking_
    // stays set, and the same finger can still slide onto another item.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup) {
    selectedItem_ = nullptr;
    Layer::removeAllChildren(cleanup);
}

bool Menu::visibleUpToRoot() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // MenuItem::rect is expressed in its parent's space, so the touch is converted to the menu's
    // space before the test.
    Vec2 local = convertTouchToNodeSpace(touch);
    const std::vector<Node*>& children = getChildren();
    // Topmost first: children are in drawing order.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // Refusing while tracking_ is set limits the menu to one finger; a second touch cannot change
    // the selection.
    if (tracking_ || !enabled_ || !touchEnabled_ || !isRunning() || !visibleUpToRoot()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    item->selected();
    tracking_ = true;
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // The item may be null here. The touch remains tracked, so sliding back onto an item selects
    // it again.
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
    (void)touch;
    if (!tracking_) return;
    // The tracking state is reset before the call-back runs, so an onExit triggered from inside it
    // finds nothing left to unselect.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    // The call-back may remove the menu or replace the scene.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> keepItem(item);
    item->unselected();
    // enabled_ is read again because the menu may have been disabled while the finger was down;
    // the item is then released without being activated.
    if (enabled_) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    (void)touch;
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::alignItemsVertically(float padding) {
    const std::vector<Node*>& children = getChildren();
    // Starting at minus one padding cancels the extra one added after the last item. Two items 40
    // high with padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : children) {
        if (child) height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height * 0.5f;
    for (Node* child : children) {
        if (!child) continue;
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h * 0.5f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const std::vector<Node*>& children = getChildren();
    float width = -padding;
    for (Node* child : children) {
        if (child) width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Widths 100 and 60 with padding 10 total 170: x starts at -85, and the centres land at -35
    // and 55. Positions are centres because items are anchored in their middle.
    float x = -width * 0.5f;
    for (Node* child : children) {
        if (!child) continue;
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w * 0.5f, 0));
        x += w + padding;
    }
}

}  // namespace eng
