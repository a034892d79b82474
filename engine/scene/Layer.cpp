/*
 * Keeps a layer's place in the touch dispatcher in step with two conditions: touch is enabled and
 * the node is running. setTouchEnabled reacts to the first, onEnter and onExit to the second, and
 * registered_ remembers the outcome so that a registration is neither repeated nor removed twice.
 */
#include "engine/scene/Layer.h"

#include "engine/core/SceneManager.h"

namespace eng {

namespace {
TouchDispatcher& dispatcher() { return SceneManager::instance().getTouchDispatcher(); }
}  // namespace

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    ignoreAnchor_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

Layer::~Layer() = default;  // a registered layer is retained by the dispatcher, so none is left

bool Layer::init() {
    setContentSize(SceneManager::instance().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // A layer that is not running only stores the flag; onEnter reads it later and registers then.
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
        registered_ = true;
    } else if (registered_) {
        unregisterWithTouchDispatcher();
        registered_ = false;
    }
}

void Layer::registerWithTouchDispatcher() { dispatcher().addMultiTouchDelegate(this, 0); }

void Layer::unregisterWithTouchDispatcher() {
    dispatcher().removeDelegate(static_cast<MultiTouchDelegate*>(this));
    // The cast succeeds only for a subclass that is also a targeted delegate, so this default
    // undoes either kind of registration.
    if (auto* targeted = dynamic_cast<TargetedTouchDelegate*>(this)) dispatcher().removeDelegate(targeted);
}

void Layer::onEnter() {
    if (touchEnabled_ && !registered_) {
        registerWithTouchDispatcher();
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (registered_) {
        unregisterWithTouchDispatcher();
        registered_ = false;
    }
    Node::onExit();
}

}  // namespace eng
