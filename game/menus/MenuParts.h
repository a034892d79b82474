#pragma once
// Pieces shared by the menu screens and the battle's overlays: labels, image buttons that
// click before they act, the grid backdrop, and the sliding of buttons in and out.
#include <functional>
#include <initializer_list>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"

namespace eng {
class FiniteTimeAction;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace eng

namespace menu_parts {

constexpr const char* kClickSound = "Sounds/buttonClick.wav";
// Seconds a button takes to slide in or out.
constexpr float kSlideTime = 0.3f;

void playClick();
// A label in font `fontIndex` of the game's list; null when the label cannot be made.
eng::Label* makeLabel(const char* text, int fontIndex, float fontSize);
eng::Label* makeLabel(const char* text, int fontIndex, float fontSize, const eng::Size& box, eng::TextHAlignment align);
// An image button showing `picture` released and pressed, calling `onPress`.
eng::MenuItemImage* makeButton(const char* picture, const std::function<void(eng::Ref*)>& onPress);
// A button that clicks, then calls `onPress`.
eng::MenuItemImage* makeClickButton(const char* picture, const std::function<void(eng::Ref*)>& onPress);
// "Images/gridTileSquare.png" repeated over the window: faint (opacity 100) and additive.
eng::Sprite* makeGridBackground();
// The window size in design points.
eng::Size winSize();
// getPointRelative of the running application (the plain point when there is none).
eng::Vec2 pointRelative(int corner, const eng::Vec2& p);

// Moves `node` to x over kSlideTime, keeping its y, easing in along a sine.
eng::FiniteTimeAction* slideTo(eng::Node* node, float x);
// Slides `node` to x, then calls `then` (when given).
void runSlide(eng::Node* node, float x, const std::function<void()>& then = nullptr);

// A menu asked before the ordinary ones (lower numbers go first).
class PriorityMenu : public eng::Menu {
public:
    static PriorityMenu* create(int priority, std::initializer_list<eng::MenuItem*> items);
    void registerWithTouchDispatcher() override;
    int handlerPriority() const override { return priority_; }

private:
    int priority_ = eng::kMenuHandlerPriority;
};

}  // namespace menu_parts
