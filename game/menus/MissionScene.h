#pragma once
// The mission screen of a campaign: missions 1 to 6, each shown once the player has started
// the one before it in this difficulty.
#include <string>

#include "app/EdgeAnchors.h"
#include "menus/ScrollBackground.h"

namespace eng {
class Label;
class Menu;
class Scene;
}  // namespace eng

// s with every character in upper case (easy becomes EASY).
std::string StringToUpper(std::string s);

class MissionScene : public ScrollBackground {
public:
    static constexpr int kMissions = 6;

    static eng::Scene* scene();
    static MissionScene* create();
    bool init() override;

    // Shows the missions unlocked by the stored "<difficulty>Continue".
    void loadData();
    // The mission button pressed (1 to 6), or nothing for any other sender.
    void onMission(eng::Ref* sender);
    void onBack(eng::Ref* sender);
    // Slides the missions out, then 0 back, 1 to 6 that mission.
    void menuItemTransition(int type);
    void mainMenuScene();
    // A new game of mission n of the chosen difficulty.
    void startMission(int n);

    eng::Label* getTitleLabel() const { return titleLabel_; }

    eng::Menu* missionMenu = nullptr;

    // BACK follows the bottom edge when the window changes shape.
    void layoutForVisibleArea() override {
        anchors_.apply();
        ScrollBackground::layoutForVisibleArea();
    }

private:
    float offscreenX() const;
    EdgeAnchors anchors_;

    eng::Label* titleLabel_ = nullptr;
};
