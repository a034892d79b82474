#pragma once
// The difficulty screen: easy, normal and hard lead on to their missions; infinity starts the
// endless mode at once.
#include "menus/ScrollBackground.h"

namespace eng {
class Menu;
class Scene;
}  // namespace eng

class NewGameScene : public ScrollBackground {
public:
    enum Slot { kEasy = 0, kNormal = 1, kHard = 2, kInfinity = 3, kBack = 5 };

    static eng::Scene* scene();
    static NewGameScene* create();
    bool init() override;

    void onEasy(eng::Ref* sender);
    void onNormal(eng::Ref* sender);
    void onHard(eng::Ref* sender);
    void onInfinity(eng::Ref* sender);
    void onBack(eng::Ref* sender);
    // Slides the buttons out, then 0 back, 1 to 3 a campaign, 4 the endless mode.
    void menuItemTransition(int type);
    void mainMenuScene();
    void newGameScene1();
    void newGameScene2();
    void newGameScene3();
    void newGameScene4();

    eng::Menu* difficultyMenu = nullptr;

private:
    float offscreenX() const;
    void chooseCampaign(const char* difficulty);
};
