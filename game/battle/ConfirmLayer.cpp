/*
 * Builds the question as an opaque layer with a grid, a panel, a text and two buttons, then turns
 * its own touch handling on. Either button leads to answer(), which stores the result and then
 * calls the owner's handler. Touch priorities keep the buttons ahead of the layer, and the layer
 * ahead of ordinary menus.
 */
#include "battle/ConfirmLayer.h"

#include "engine/core/SceneManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuParts.h"

namespace {

// The question's own buttons go first, then the question swallows whatever is left.
constexpr int kBlockerPriority = eng::kMenuHandlerPriority - 1;
// A lower number is served first. Both values stay below kMenuHandlerPriority, so menus underneath
// come last and get only what the question lets through.
constexpr int kButtonsPriority = eng::kMenuHandlerPriority - 2;

}  // namespace

ConfirmLayer* ConfirmLayer::createWithText(const char* text, eng::Ref* target, Handler handler) {
    auto* layer = new ConfirmLayer();
    return eng::autoreleaseIfInit(layer, layer->initWithText(text, target, std::move(handler)));
}

bool ConfirmLayer::initWithText(const char* text, eng::Ref* target, Handler handler) {
    if (!initWithColor(eng::Color4B(0, 0, 20, 255))) return false;
    confirmTarget_ = target;
    confirmHandler_ = std::move(handler);
    confirm_ = false;
    const eng::Size win = menu_parts::winSize();

    if (eng::Sprite* grid = menu_parts::makeGridBackground()) addChild(grid, 0);
    if (eng::Sprite* panel = eng::Sprite::create("Images/buttons/confirmBg.png")) {
        panel->setPosition(win.width * 0.5f, win.height * 0.5f + 104);
        addChild(panel);
    }
    // Null text becomes an empty string, so the question can be made without one.
    label_ = menu_parts::makeLabel(text ? text : "", 0, 32, eng::Size(640, 80), eng::TextHAlignment::Center);
    if (label_) {
        // Raised by its own height above the centre, clear of the buttons 60 points below it.
        label_->setPosition(win.width * 0.5f, win.height * 0.5f + label_->getContentSize().height);
        addChild(label_);
    }

    noItem_ = menu_parts::makeClickButton("Images/buttons/noButton.png", [this](eng::Ref* s) { onNo(s); });
    yesItem_ = menu_parts::makeClickButton("Images/buttons/yesButton.png", [this](eng::Ref* s) { onYes(s); });
    eng::Menu* menu = menu_parts::PriorityMenu::create(kButtonsPriority, {noItem_, yesItem_});
    menu->alignItemsHorizontally();
    menu->setPosition(win.width * 0.5f, win.height * 0.5f - 60);
    addChild(menu, 1);

    setTouchEnabled(true);
    return true;
}

void ConfirmLayer::onYes(eng::Ref*) { answer(true); }
void ConfirmLayer::onNo(eng::Ref*) { answer(false); }

void ConfirmLayer::answer(bool yes) {
    eng::RefPtr<ConfirmLayer> keep(this);  // the handler usually removes the question
    // Stored before the call, because the handler reads getConfirm() from the sender.
    setConfirm(yes);
    // The target is a plain pointer, so its owner must keep it alive for as long as the buttons
    // can be pressed. An empty std::function would throw if called, hence the second test.
    if (confirmTarget_ && confirmHandler_) confirmHandler_(this);
}

void ConfirmLayer::registerWithTouchDispatcher() {
    eng::SceneManager::instance().getTouchDispatcher().addTargetedDelegate(this, kBlockerPriority, true);
}

// True claims the touch and, as a swallowing delegate, ends its way here. A hidden question
// returns false and lets touches pass.
bool ConfirmLayer::touchBegan(eng::Touch*) { return isVisible(); }
