#pragma once
// The short screen between the menus and a mission: "MISSION n", "INFINITY" or "LOADING ..."
// on a coloured ground for one second, then a fade into the battle or the main menu.
#include "engine/base/Color.h"
#include "engine/scene/ColorLayer.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class LoadingScene : public eng::ColorLayer {
public:
    // Seconds the screen is shown before the hand-over.
    static constexpr float kShowTime = 1.0f;

    // Leads to a new main menu.
    static eng::Scene* scene();
    // Leads to the battle of `mission` (0 is the endless mode).
    static eng::Scene* sceneWithMission(int mission);
    static LoadingScene* createLoadMainMenu();
    static LoadingScene* createWithMission(int mission);
    // Ground colour of a mission's loading screen.
    static eng::Color3B colorForMission(int mission);

    bool initMainScene();
    bool initGameSceneWithMission(int mission);
    // Replaces the running scene by the battle or the main menu.
    void loadScene(float dt);

    virtual bool getLoadGameScene() const { return loadGameScene; }
    virtual void setLoadGameScene(bool v) { loadGameScene = v; }
    virtual int getGameMission() const { return gameMission; }
    virtual void setGameMission(int m) { gameMission = m; }

    eng::Label* getLabel() const { return label_; }

    bool loadGameScene = false;
    int gameMission = 0;

private:
    bool initWithLabel(const eng::Color3B& color, const char* text, const char* font);

    eng::Label* label_ = nullptr;
};
