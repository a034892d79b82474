/*
 * Holds a button's state and call-back, and shows the image that fits the state. The base item
 * keeps the enabled and selected flags and runs the call-back; the image variant owns up to three
 * child sprites and re-evaluates which one is visible whenever a flag or a sprite changes.
 * Selecting only alters the look: the call-back runs from activate alone.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace eng {

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    // A disabled item, or one made without a call-back, ignores activation silently.
    if (!enabled_ || !callback_) return;
    // The call-back may drop the last other reference to this item (or to itself, when the
    // item owns the closure); keep both alive until it returns.
    RefPtr<MenuItem> keepAlive(this);
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
    // The anchor offset turns the position into the lower-left corner: an 80 by 40 item at (100,
    // 50) anchored in its middle gives a rect starting at (60, 30).
    Vec2 anchor = getAnchorPointInPoints();
    return Rect(position_.x - anchor.x, position_.y - anchor.y, contentSize_.width, contentSize_.height);
}

// --- MenuItemImage ---

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const MenuCallback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback) {
    // An empty name yields a null sprite, which leaves that slot unused; getShownImage then falls
    // back to the normal image.
    auto load = [](const std::string& file) -> Sprite* { return file.empty() ? nullptr : Sprite::create(file); };
    return createWithSprites(load(normal), load(selected), load(disabled), callback);
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                const MenuCallback& callback) {
    auto* item = new MenuItemImage();
    if (item->initWithSprites(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, const MenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemImage::replaceImage(RefPtr<Sprite>& slot, Sprite* s) {
    // Without this check, setting the same sprite again would add it a second time and then remove
    // it as the old image.
    if (slot.get() == s) return;
    if (s) {
        // A zero anchor and position line the sprite's corner up with the item's, so the image
        // covers the item's content rect.
        s->setAnchorPoint(Vec2());
        s->setPosition(Vec2());
        addChild(s);
    }
    if (slot) removeChild(slot.get(), true);
    slot = s;
    // Runs after the slot is assigned, since the choice of image reads the slots.
    updateShownImage();
}

void MenuItemImage::setNormalImage(Sprite* s) {
    replaceImage(normal_, s);
    // The normal image alone sets the item's size, and with it the touch area. A null image makes
    // the size zero, which also keeps the item out of MenuFocus.
    setContentSize(s ? s->getContentSize() : Size());
}

void MenuItemImage::setSelectedImage(Sprite* s) { replaceImage(selectedImage_, s); }
void MenuItemImage::setDisabledImage(Sprite* s) { replaceImage(disabled_, s); }

Sprite* MenuItemImage::getShownImage() const {
    // The disabled state wins over selection: a disabled item that is still selected shows its
    // disabled image, or the normal one if it has none.
    if (!enabled_ && disabled_) return disabled_.get();
    if (enabled_ && selected_ && selectedImage_) return selectedImage_.get();
    return normal_.get();
}

void MenuItemImage::updateShownImage() {
    Sprite* shown = getShownImage();
    for (Sprite* s : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        // At most one image stays visible. If the chosen slot is null, the others are all hidden.
        if (s) s->setVisible(s == shown);
    }
}

void MenuItemImage::selected() {
    // The base call comes first because updateShownImage reads the flag it sets; unselected and
    // setEnabled follow the same order.
    MenuItem::selected();
    updateShownImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

void MenuItemImage::setColor(const Color3B& c) {
    Node::setColor(c);
    // The images are separate child sprites, so the colour is handed to each, hidden ones
    // included; a later change of state then shows the same tint.
    for (Sprite* s : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        if (s) s->setColor(c);
    }
}

void MenuItemImage::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    for (Sprite* s : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        if (s) s->setOpacity(o);
    }
}

}  // namespace eng
