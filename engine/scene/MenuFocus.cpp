#include "engine/scene/MenuFocus.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

void findMenus(Node* node, std::vector<Menu*>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        if (menu->acceptsInput()) out.push_back(menu);
    }
    for (Node* child : node->getChildren()) findMenus(child, out);
}

// Reading order on screen: higher first, then left to right (rows within 8 points).
bool readsBefore(const MenuItem* a, const MenuItem* b) {
    const Vec2 pa = a->convertToWorldSpace(Vec2(a->getContentSize().width / 2, a->getContentSize().height / 2));
    const Vec2 pb = b->convertToWorldSpace(Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
    if (std::abs(pa.y - pb.y) > 8) return pa.y > pb.y;
    return pa.x < pb.x;
}

}  // namespace

void MenuFocus::collectItems(std::vector<MenuItem*>& out) const {
    std::vector<Menu*> menus;
    findMenus(SceneManager::instance().getRunningScene(), menus);
    int first = INT_MAX;
    for (Menu* menu : menus) first = std::min(first, menu->handlerPriority());
    for (Menu* menu : menus) {
        if (menu->handlerPriority() != first) continue;
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (item && item->isEnabled() && item->isVisible() && item->getContentSize().width > 0) out.push_back(item);
        }
    }
    std::stable_sort(out.begin(), out.end(), readsBefore);
}

bool MenuFocus::move(int step) {
    std::vector<MenuItem*> items;
    collectItems(items);
    if (items.empty()) {
        clear();
        return false;
    }
    const int n = static_cast<int>(items.size());
    auto at = std::find(items.begin(), items.end(), focused_.get());
    int index;
    if (at == items.end()) index = step >= 0 ? 0 : n - 1;
    else index = ((static_cast<int>(at - items.begin()) + step) % n + n) % n;
    show(items[static_cast<size_t>(index)]);
    return true;
}

bool MenuFocus::activate() {
    std::vector<MenuItem*> items;
    collectItems(items);
    if (!focused_ || std::find(items.begin(), items.end(), focused_.get()) == items.end()) {
        clear();
        return false;
    }
    RefPtr<MenuItem> item = focused_;
    clear();
    item->activate();
    return true;
}

void MenuFocus::clear() { show(nullptr); }

void MenuFocus::show(MenuItem* item) {
    if (focused_ == item) return;
    if (focused_) {
        focused_->setScaleX(focusedScaleX_);
        focused_->setScaleY(focusedScaleY_);
    }
    focused_ = item;
    if (!item) return;
    focusedScaleX_ = item->getScaleX();
    focusedScaleY_ = item->getScaleY();
    item->setScaleX(focusedScaleX_ * kFocusScale);
    item->setScaleY(focusedScaleY_ * kFocusScale);
}

}  // namespace eng
