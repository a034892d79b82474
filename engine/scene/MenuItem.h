#pragma once
// Touchable items of a Menu. An item is selected while a finger rests on it and activated
// (its call-back runs) when the finger is lifted inside it.
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

// Receives the activated item as sender.
using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    static MenuItem* create(const MenuCallback& callback);
    MenuItem();
    ~MenuItem() override;
    bool initWithCallback(const MenuCallback& callback);

    // Runs the call-back when enabled. The item stays alive for the call even if the
    // call-back removes it (or its whole scene).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    // Touch area in the parent's (the menu's) space.
    Rect rect() const;

protected:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Item showing one of three pictures: normal, selected (while pressed) and disabled. A missing
// picture falls back to the normal one.
class MenuItemImage : public MenuItem {
public:
    // Pictures by file name through the texture cache; empty names mean "none". An item whose
    // normal picture cannot be loaded is still made, with no size (it takes no touches).
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const MenuCallback& callback);
    // Pictures as ready sprites (any of them may be null).
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                            const MenuCallback& callback);
    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, const MenuCallback& callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Tints every picture.
    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;

    void setNormalImage(Sprite* s);
    void setSelectedImage(Sprite* s);
    void setDisabledImage(Sprite* s);
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selectedImage_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }
    // The picture shown now (may be null).
    Sprite* getShownImage() const;

private:
    void replaceImage(RefPtr<Sprite>& slot, Sprite* s);
    void updateShownImage();

    RefPtr<Sprite> normal_;
    RefPtr<Sprite> selectedImage_;
    RefPtr<Sprite> disabled_;
};

}  // namespace eng
