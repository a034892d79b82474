#pragma once
// The main menu: title, continue (with a saved game), new game, help, high scores, more apps
// (quit on the desktop) and settings, over the scrolling floor; it offers once per launch to continue a saved game.
#include "app/EdgeAnchors.h"
#include "menus/ScrollBackground.h"

namespace eng {
class Menu;
class Scene;
}  // namespace eng

class MainMenuScene : public ScrollBackground {
public:
    // Slots of menuItems.
    enum Slot { kContinue = 0, kNewGame = 1, kHelp = 2, kHighScores = 3, kMoreApps = 4 };
    // What follows the slide-out (menuItemTransition).
    enum Next { kToContinue = 0, kToNewGame = 1, kToHelp = 2, kToHighScores = 3, kToSettings = 4 };

    static eng::Scene* scene();
    static MainMenuScene* create();
    bool init() override;

    // Asks "CONTINUE FROM LAST SAVED?" when a saved game exists and the launch has not asked yet.
    void checkIfNeedResumeGame();
    void confirmLayerButtonPress(eng::Ref* sender);
    // Restores the check point and fades into the loading screen of the saved mission.
    void continueScene();
    void newGameScene();
    void settingsScene();
    void helpScene();
    void highScoresScene();
    // Slides the buttons out, then opens what `type` names (other values: slide only).
    void menuItemTransition(int type);

    void onContinue(eng::Ref* sender);
    void onNewGame(eng::Ref* sender);
    void onHelp(eng::Ref* sender);
    void onHighScores(eng::Ref* sender);
    void onSettings(eng::Ref* sender);
    void onMoreApps(eng::Ref* sender);
    // Desktop: "QUIT ZORVANTH?"; yes asks the host to end the run. A second call answers no.
    void askToQuit();
    void quitQuestionAnswered(eng::Ref* sender);

    eng::Menu* mainMenu = nullptr;
    eng::Menu* settingsMenu = nullptr;

    // The gear follows the bottom-right corner when the window changes shape.
    void layoutForVisibleArea() override;

private:
    // Half the window plus half a button: just beyond either edge.
    double offscreenX() const;
    EdgeAnchors anchors_;
};
