/*
 * Makes the labels, buttons, backdrop and slide actions that the menu screens share, so that they
 * look, sound and move alike. makeClickButton wraps makeButton with the click sound, and runSlide
 * wraps slideTo with a null check and an optional follow-up. Window size and corner positions are
 * asked for at each call, not stored. PriorityMenu is a menu that registers for touches with a
 * priority of its own.
 */
#include "menus/MenuParts.h"

#include "app/GameApp.h"
#include "engine/actions/Actions.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace menu_parts {

void playClick() { eng::AudioPlayer::instance().playEffect(kClickSound); }

// `fontIndex` goes straight into gameFonts, so it has to be a valid index of that list.
eng::Label* makeLabel(const char* text, int fontIndex, float fontSize) {
    return eng::Label::create(text, gameFonts[fontIndex], fontSize);
}

eng::Label* makeLabel(const char* text, int fontIndex, float fontSize, const eng::Size& box,
                      eng::TextHAlignment align) {
    return eng::Label::create(text, gameFonts[fontIndex], fontSize, box, align, eng::TextVAlignment::Center);
}

eng::MenuItemImage* makeButton(const char* picture, const std::function<void(eng::Ref*)>& onPress) {
    return eng::MenuItemImage::create(picture, picture, onPress);
}

eng::MenuItemImage* makeClickButton(const char* picture, const std::function<void(eng::Ref*)>& onPress) {
    // The lambda keeps its own copy of `onPress`, because the caller's object may be gone by the
    // time of a press. An empty `onPress` gives a button that only clicks.
    return makeButton(picture, [onPress](eng::Ref* sender) {
        playClick();
        if (onPress) onPress(sender);
    });
}

eng::Sprite* makeGridBackground() {
    const eng::Size win = winSize();
    eng::Sprite* grid = eng::Sprite::create("Images/gridTileSquare.png", eng::Rect(0, 0, win.width, win.height));
    if (!grid) return nullptr;
    // The sprite's rectangle is as large as the window, not the picture; the repeat mode makes the
    // picture tile wherever the rectangle reaches past its edge.
    grid->getTexture()->setTexParameters(eng::gl::kLinear, eng::gl::kLinear, eng::gl::kRepeat, eng::gl::kRepeat);
    grid->setAnchorPoint(eng::Vec2(0, 0));
    grid->setPosition(0, 0);
    grid->setOpacity(100);
    grid->setBlendFunc(eng::blend::additive());
    return grid;
}

eng::Size winSize() { return eng::SceneManager::instance().getWinSize(); }

eng::Vec2 pointRelative(int corner, const eng::Vec2& p) {
    return GameApp::pointRelativeOnScreen(static_cast<RelativeType>(corner), p);
}

// The y is read when the action is made, so the node has to be in its row by then. `node` must not
// be null; runSlide checks that.
eng::FiniteTimeAction* slideTo(eng::Node* node, float x) {
    return eng::EaseSineIn::create(eng::MoveTo::create(kSlideTime, eng::Vec2(x, node->getPositionY())));
}

void runSlide(eng::Node* node, float x, const std::function<void()>& then) {
    // For a null node `then` is not called either, so a caller has to attach its follow-up to a
    // node that exists.
    if (!node) return;
    if (then) node->runAction(eng::Sequence::create(slideTo(node, x), eng::CallFunc::create(then)));
    else node->runAction(slideTo(node, x));
}

PriorityMenu* PriorityMenu::create(int priority, std::initializer_list<eng::MenuItem*> items) {
    auto* menu = new PriorityMenu();
    // Set before initWithArray so that the menu has its priority before it can be registered for
    // touches.
    menu->priority_ = priority;
    return eng::autoreleaseIfInit(menu, menu->initWithArray(std::vector<eng::MenuItem*>(items)));
}

void PriorityMenu::registerWithTouchDispatcher() {
    eng::SceneManager::instance().getTouchDispatcher().addTargetedDelegate(this, priority_, true);
}

}  // namespace menu_parts
