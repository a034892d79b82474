/*
 * Remembers each placed node, with a counted reference, its corner and its design point, so apply
 * can repeat the same placement once the visible area has changed.
 */
#include "app/EdgeAnchors.h"

void EdgeAnchors::place(eng::Node* node, RelativeType corner, const eng::Vec2& p, bool onlyY) {
    if (!node) return;
    anchors_.push_back(Anchor{eng::RefPtr<eng::Node>(node), corner, p, onlyY});
    placeOne(anchors_.back());
}

void EdgeAnchors::apply() {
    for (const Anchor& anchor : anchors_) placeOne(anchor);
}

void EdgeAnchors::placeOne(const Anchor& anchor) {
    const eng::Vec2 at = GameApp::pointRelativeOnScreen(anchor.corner, anchor.point);
    if (anchor.onlyY) anchor.node->setPositionY(at.y);
    else anchor.node->setPosition(at);
}
