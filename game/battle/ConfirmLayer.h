#pragma once
// The yes / no question laid over a screen ("ARE YOU SURE?", "CONTINUE FROM LAST SAVED?").
// Both buttons record the answer and call the owner's handler with this layer as sender; the
// handler reads getConfirm() and decides what to do with the question, which never removes
// itself. While it is shown it takes every touch, so nothing underneath can be pressed.
#include <functional>

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
}  // namespace eng

class ConfirmLayer : public eng::ColorLayer, public eng::TargetedTouchDelegate {
public:
    // Receives the question as sender.
    using Handler = std::function<void(eng::Ref* sender)>;
    // z-order at which owners add the question.
    static constexpr int kZOrder = 10;

    // `target` is not retained (the question is its child); with no target only the answer is kept.
    static ConfirmLayer* createWithText(const char* text, eng::Ref* target, Handler handler);
    template <typename T>
    static ConfirmLayer* createWithText(const char* text, T* target, void (T::*handler)(eng::Ref*)) {
        return createWithText(text, target, [target, handler](eng::Ref* sender) { (target->*handler)(sender); });
    }
    bool initWithText(const char* text, eng::Ref* target, Handler handler);

    // The answer given: true for yes.
    virtual bool getConfirm() const { return confirm_; }
    virtual void setConfirm(bool v) { confirm_ = v; }

    void onYes(eng::Ref* sender);
    void onNo(eng::Ref* sender);

    // Claims every touch its buttons do not take.
    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;

    eng::Label* getLabel() const { return label_; }
    eng::MenuItemImage* getYesItem() const { return yesItem_; }
    eng::MenuItemImage* getNoItem() const { return noItem_; }

private:
    void answer(bool yes);

    eng::Ref* confirmTarget_ = nullptr;  // not retained
    Handler confirmHandler_;
    bool confirm_ = false;

    eng::Label* label_ = nullptr;
    eng::MenuItemImage* yesItem_ = nullptr;
    eng::MenuItemImage* noItem_ = nullptr;
};
