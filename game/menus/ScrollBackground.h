#pragma once
// The ground of the main menu and the difficulty and mission screens: the hexagon floor
// scrolling down at 60 points a second, rippling where it is touched, two drifting star
// fields, and the screen's buttons sliding in from the sides whenever the screen is shown.
#include <array>

#include "engine/scene/ColorLayer.h"

namespace eng {
class MenuItem;
}  // namespace eng

class RippleLayer;

class ScrollBackground : public eng::ColorLayer {
public:
    static constexpr int kTileCount = 3;
    static constexpr int kItemSlots = 6;

    ScrollBackground();
    ~ScrollBackground() override;

    // Floor and stars; every screen built on this calls it from its initialisation.
    void initBackgroundScroll();
    // The floor's step of each frame.
    void scrollBackground(float dt);
    // Ripples the lowest tile whose span holds p (layer coordinates); nothing when none does.
    void gridEffectAtPosition(const eng::Vec2& p);

    // Shown: touches on, the buttons slide to the centre line.
    void onEnterTransitionDidFinish() override;
    // Leaving: touches off.
    void onExitTransitionDidStart() override;
    void touchesBegan(const std::vector<eng::Touch*>& touches) override;

    // True from a press that leads off this screen until the screen is shown again, so a
    // second press during the slide-out cannot open a second screen.
    bool beginLeaving();
    bool isLeaving() const { return leaving_; }

    std::array<RippleLayer*, kTileCount> rippleTiles{};
    // The buttons that slide in; empty slots stay null.
    std::array<eng::MenuItem*, kItemSlots> menuItems{};

private:
    bool leaving_ = false;
};
