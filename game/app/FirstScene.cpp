// The first screen shown at launch.
#include "app/GameApp.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

eng::Scene* createFirstScene() {
    eng::Scene* scene = eng::Scene::create();
    // Half of the window size keeps the title centred whichever design height was chosen.
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    // Without a label the scene is still returned, only empty.
    if (eng::Label* title = eng::Label::create("ZORVANTH", gameFonts[2], 64)) {
        title->setPosition(win.width * 0.5f, win.height * 0.5f);
        scene->addChild(title);
    }
    return scene;
}
