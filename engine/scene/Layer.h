#pragma once
// Window-sized node that can receive touches. With touch enabled, a running layer is a
// multi-touch delegate of the touch dispatcher (priority 0); subclasses may register as a
// targeted handler instead by overriding registerWithTouchDispatcher.
#include <vector>

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node, public MultiTouchDelegate {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    // Registers with the dispatcher while running; disabling unregisters at once.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // How the layer joins the dispatcher when it is running with touch enabled.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    void touchesBegan(const std::vector<Touch*>& touches) override { (void)touches; }
    void touchesMoved(const std::vector<Touch*>& touches) override { (void)touches; }
    void touchesEnded(const std::vector<Touch*>& touches) override { (void)touches; }
    void touchesCancelled(const std::vector<Touch*>& touches) override { (void)touches; }

protected:
    bool touchEnabled_ = false;
    bool registered_ = false;
};

}  // namespace eng
