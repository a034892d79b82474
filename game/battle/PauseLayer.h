#pragma once
// The pause overlay over a battle: resume, help, settings and quit (after "ARE YOU SURE?").
// The engine's scene manager stays paused while it is up.
#include <functional>

#include "engine/scene/ColorLayer.h"

namespace eng {
class Menu;
class MenuItemImage;
}  // namespace eng

class PauseLayer : public eng::ColorLayer {
public:
    // Receives the overlay as sender.
    using Handler = std::function<void(eng::Ref* sender)>;

    // `target` (not retained) gets `handler` called when the player resumes.
    static PauseLayer* createWithDelegate(eng::Ref* target, Handler handler);
    template <typename T>
    static PauseLayer* createWithDelegate(T* target, void (T::*handler)(eng::Ref*)) {
        return createWithDelegate(target, [target, handler](eng::Ref* sender) { (target->*handler)(sender); });
    }
    bool initWithDelegate(eng::Ref* target, Handler handler);

    // On the screen again (added, or back from help or settings): the buttons answer again.
    void onEnterTransitionDidFinish() override;

    void onResume(eng::Ref* sender);
    void onHelp(eng::Ref* sender);
    void onSettings(eng::Ref* sender);
    void onMain(eng::Ref* sender);
    void confirmLayerButtonPress(eng::Ref* sender);

    // Resume, help, settings and quit, in that order.
    eng::Menu* getMenu() const { return pauseMenu_; }

private:
    eng::Menu* pauseMenu_ = nullptr;
    eng::Ref* resumeTarget_ = nullptr;  // not retained
    Handler resumeHandler_;
};
