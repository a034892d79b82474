/*
 * Moves a highlight through the items of the running scene without keeping a list of them.
 * collectItems walks the scene afresh for each move, activate or adjust, so items that were
 * hidden, disabled or removed drop out by themselves. The focused node is held by reference, and
 * show is the one place that changes it, undoing the old highlight before applying the new one.
 */
#include "engine/scene/MenuFocus.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneManager.h"
#include "engine/scene/FocusTarget.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

struct Found {
    std::vector<Menu*> menus;
    std::vector<FocusTarget*> targets;
};

void findFocusable(Node* node, Found& out) {
    // A hidden node ends the walk for its whole subtree, so visible children of a hidden parent
    // are not collected.
    if (!node || !node->isVisible()) return;
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        if (menu->acceptsInput()) out.menus.push_back(menu);
    }
    if (auto* target = dynamic_cast<FocusTarget*>(node)) {
        if (target->acceptsFocus()) out.targets.push_back(target);
    }
    for (Node* child : node->getChildren()) findFocusable(child, out);
}

// Reading order on screen: higher first, then left to right (rows within 8 points).
bool readsBefore(const Node* a, const Node* b) {
    // Centres are compared in world space because the nodes may have different parents.
    const Vec2 pa = a->convertToWorldSpace(Vec2(a->getContentSize().width / 2, a->getContentSize().height / 2));
    const Vec2 pb = b->convertToWorldSpace(Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
    // Centres at heights 100 and 95 count as one row and are ordered by x; at 100 and 90 the
    // higher one comes first.
    if (std::abs(pa.y - pb.y) > 8) return pa.y > pb.y;
    return pa.x < pb.x;
}

FocusTarget* asTarget(Node* node) { return dynamic_cast<FocusTarget*>(node); }

}  // namespace

void MenuFocus::collectItems(std::vector<Node*>& out) const {
    Found found;
    findFocusable(SceneManager::instance().getRunningScene(), found);
    // The lowest priority value found wins, across menus and targets together: with menus at -200
    // and -128, only the items of the first take part. If nothing was found, INT_MAX is left but
    // both loops below are empty.
    int first = INT_MAX;
    for (Menu* menu : found.menus) first = std::min(first, menu->handlerPriority());
    for (FocusTarget* target : found.targets) first = std::min(first, target->focusPriority());
    for (Menu* menu : found.menus) {
        if (menu->handlerPriority() != first) continue;
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (item && item->isEnabled() && item->isVisible() && item->getContentSize().width > 0) out.push_back(item);
        }
    }
    for (FocusTarget* target : found.targets)
        if (target->focusPriority() == first && target->focusNode()) out.push_back(target->focusNode());
    std::stable_sort(out.begin(), out.end(), readsBefore);
}

bool MenuFocus::move(int step) {
    std::vector<Node*> items;
    collectItems(items);
    if (items.empty()) {
        clear();
        return false;
    }
    const int n = static_cast<int>(items.size());
    auto at = std::find(items.begin(), items.end(), focused_.get());
    int index;
    // With no focus, or one that is no longer collected, a forward step starts at the first item
    // and a backward step at the last. Otherwise the double modulo keeps the index in range: from
    // 0 of 4 items, step -1 gives (-1 + 4) % 4 = 3.
    if (at == items.end()) index = step >= 0 ? 0 : n - 1;
    else index = ((static_cast<int>(at - items.begin()) + step) % n + n) % n;
    show(items[static_cast<size_t>(index)]);
    return true;
}

bool MenuFocus::stillShown() const {
    if (!focused_) return false;
    std::vector<Node*> items;
    collectItems(items);
    return std::find(items.begin(), items.end(), focused_.get()) != items.end();
}

bool MenuFocus::activate() {
    if (!stillShown()) {
        clear();
        return false;
    }
    auto* item = dynamic_cast<MenuItem*>(focused_.get());
    if (!item) return false;  // a focus target is adjusted, not pressed
    RefPtr<MenuItem> pressed(item);
    // Clearing first restores the item's scale before its call-back can change the scene. It also
    // drops the reference in focused_, which is why pressed holds one.
    clear();
    pressed->activate();
    return true;
}

bool MenuFocus::adjust(int step) {
    if (!stillShown()) {
        clear();
        return false;
    }
    FocusTarget* target = asTarget(focused_.get());
    if (!target) return false;
    target->adjustByFocus(step);
    return true;
}

void MenuFocus::clear() { show(nullptr); }

void MenuFocus::show(Node* node) {
    if (focused_ == node) return;
    if (focused_) {
        if (FocusTarget* target = asTarget(focused_.get())) {
            target->showFocus(false);
        } else {
            // The saved scale is put back as it was, and this must happen before the fields are
            // overwritten for the next node. An item at 0.5 is shown at 0.56 and returns to
            // exactly 0.5.
            focused_->setScaleX(focusedScaleX_);
            focused_->setScaleY(focusedScaleY_);
        }
    }
    focused_ = node;
    if (!node) return;
    if (FocusTarget* target = asTarget(node)) {
        target->showFocus(true);
        return;
    }
    focusedScaleX_ = node->getScaleX();
    focusedScaleY_ = node->getScaleY();
    node->setScaleX(focusedScaleX_ * kFocusScale);
    node->setScaleY(focusedScaleY_ * kFocusScale);
}

}  // namespace eng
