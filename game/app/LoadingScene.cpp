/*
 * Shows a short text screen, then hands over to the battle or the main menu. The factories build a
 * layer whose init records the destination in loadGameScene and gameMission, and initWithLabel
 * sets up the ground, the label and a one-shot timer. When the timer fires, loadScene reads those
 * two fields and replaces the running scene. If the battle cannot be built, it goes to the main
 * menu with a note.
 */
#include "app/LoadingScene.h"

#include <cstdio>

#include "app/BattleEntry.h"
#include "app/DataModel.h"
#include "app/GameApp.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "menus/MainMenuScene.h"
#include "menus/PlayerNote.h"

namespace {

const char* const kLoadSceneKey = "loadScene";

// A null layer gives a null scene, so a caller must be ready for one.
eng::Scene* sceneHolding(eng::Node* layer) {
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

}  // namespace

eng::Scene* LoadingScene::scene() { return sceneHolding(createLoadMainMenu()); }

eng::Scene* LoadingScene::sceneWithMission(int mission) { return sceneHolding(createWithMission(mission)); }

LoadingScene* LoadingScene::createLoadMainMenu() {
    auto* layer = new LoadingScene();
    return eng::autoreleaseIfInit(layer, layer->initMainScene());
}

LoadingScene* LoadingScene::createWithMission(int mission) {
    auto* layer = new LoadingScene();
    return eng::autoreleaseIfInit(layer, layer->initGameSceneWithMission(mission));
}

eng::Color3B LoadingScene::colorForMission(int mission) {
    switch (mission) {
    case 2: return eng::Color3B(60, 30, 60);
    case 3: return eng::Color3B(0, 50, 50);
    case 4: return eng::Color3B(0, 40, 0);
    case 5: return eng::Color3B(30, 0, 60);
    case 6: return eng::Color3B(10, 10, 10);
    case 7: return eng::Color3B(60, 30, 0);
    case 8: return eng::Color3B(80, 10, 10);
    default: return eng::Color3B(10, 20, 60);  // 1, the endless mode and anything else
    }
}

bool LoadingScene::initWithLabel(const eng::Color3B& color, const char* text, const char* font) {
    if (!initWithColor(eng::Color4B(color.r, color.g, color.b, 255))) return false;
    // The battle's fade may have lowered the music; the next screen starts at the setting.
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    audio.stopBackgroundMusic();
    audio.setBackgroundMusicVolume(DataModel::sharedDataModel()->musicVolume);

    const eng::Size win = eng::SceneManager::instance().getWinSize();
    // The label is optional: without it the plain ground still shows and the timer still runs.
    label_ = eng::Label::create(text, font, 48, eng::Size(640, 100), eng::TextHAlignment::Center);
    if (label_) {
        label_->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(label_);
    }
    // The callback holds a bare this, so the timer must not outlive the layer.
    scheduleOnce([this](float dt) { loadScene(dt); }, kLoadSceneKey, kShowTime);
    return true;
}

bool LoadingScene::initMainScene() {
    loadGameScene = false;
    return initWithLabel(eng::Color3B(0, 0, 0), "LOADING ...", gameFonts[0]);
}

bool LoadingScene::initGameSceneWithMission(int mission) {
    // Both fields must be set by the time the timer fires, because loadScene takes its destination
    // from them.
    loadGameScene = true;
    gameMission = mission;
    if (mission == 0) return initWithLabel(colorForMission(mission), "INFINITY", gameFonts[0]);
    // The longest int takes 11 characters, so the text needs at most 20 bytes with its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "MISSION %d", mission);
    return initWithLabel(colorForMission(mission), text, gameFonts[2]);
}

void LoadingScene::loadScene(float) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    if (loadGameScene) {
        // Building the battle (mission files, floor, physics) happens here, behind this screen.
        if (eng::Scene* battle = battle_entry::sceneWithMission(gameMission)) {
            scenes.replaceScene(eng::FadeTransition::create(1.0f, battle));
            // Without this return the menu below would replace the battle at once.
            return;
        }
        // A battle that cannot be built must not leave the player on this screen.
        DataModel::sharedDataModel()->clearData();
        // The note is set before the menu scene is created, and control then falls through to the
        // menu hand-over.
        PlayerNote::setPending("MISSION DATA MISSING");
    }
    scenes.replaceScene(eng::FadeTransition::create(0.5f, MainMenuScene::scene()));
}
