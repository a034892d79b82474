#pragma once
// The settings screen: music and sound volumes on two sliders, and the control mode (the craft
// follows the finger, or moves by the finger's motion). The volumes take effect and are saved
// only when the player leaves by the back button; the control mode and the comfort switches
// below the panel change at once.
#include <vector>

#include "engine/scene/ColorLayer.h"

namespace eng {
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace eng

class Slider;

class SettingScene : public eng::ColorLayer {
public:
    static eng::Scene* scene();
    static SettingScene* create();
    bool init() override;

    void onTouch(eng::Ref* sender);
    void onRelative(eng::Ref* sender);
    void onBack(eng::Ref* sender);

    eng::Sprite* getPanel() const { return panel_; }

    Slider* musicSlider = nullptr;
    Slider* soundSlider = nullptr;
    eng::MenuItemImage* touchItem = nullptr;
    eng::MenuItemImage* relativeItem = nullptr;
    // ON / OFF of the comfort rows (fullscreen, vsync and rumble on the desktop; calm screen),
    // top to bottom.
    std::vector<eng::MenuItemImage*> comfortSwitches;

private:
    // The chosen mode's button keeps its pressed picture.
    void showControlMode(bool relative);

    eng::Sprite* panel_ = nullptr;
};
