/*
 * Covers the battle with a dimmed overlay at the end of a mission and turns the button pressed
 * there into a scene change. initAllMissionCompleted lets initOverlay lay the common ground, then
 * adds either a quit and next menu, or two lines of text with a no and yes menu. The button
 * handlers update or clear the shared DataModel and leave through the SceneManager. Quitting takes
 * a detour: onQuit opens a ConfirmLayer, whose answer comes back to confirmLayerButtonPress.
 */
#include "battle/MissionCompleteLayer.h"

#include <cstdio>

#include "app/DataModel.h"
#include "app/LoadingScene.h"
#include "battle/ConfirmLayer.h"
#include "engine/core/FadeTransition.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuParts.h"

namespace {

const eng::Size kLabelBox(640, 80);

eng::Label* heading(const char* text, float size) {
    return menu_parts::makeLabel(text, 0, size, kLabelBox, eng::TextHAlignment::Center);
}

void startMission(int mission) {
    eng::SceneManager::instance().replaceScene(
        eng::FadeTransition::create(0.5f, LoadingScene::sceneWithMission(mission)));
}

}  // namespace

MissionCompleteLayer* MissionCompleteLayer::allMissionCompleted(bool allCompleted) {
    auto* layer = new MissionCompleteLayer();
    return eng::autoreleaseIfInit(layer, layer->initAllMissionCompleted(allCompleted));
}

// An unknown name gives "" as well, which onNextMode takes to mean that there is no further mode
// to start.
std::string MissionCompleteLayer::nextDifficulty(const std::string& difficulty) {
    if (difficulty == "easy") return "normal";
    if (difficulty == "normal") return "hard";
    if (difficulty == "hard") return "infinity";
    return "";
}

// Fails only when the colour layer does. The panel and the heading are optional, so titleLabel_
// can stay null and code that reads it has to test it first.
bool MissionCompleteLayer::initOverlay(const char* title) {
    if (!initWithColor(eng::Color4B(0, 0, 0, 125))) return false;
    setPosition(0, 0);
    const eng::Size win = menu_parts::winSize();
    if (eng::Sprite* panel = eng::Sprite::create("Images/buttons/confirmBg.png")) {
        panel->setPosition(win.width * 0.5f, win.height * 0.5f + 102);
        addChild(panel);
    }
    titleLabel_ = heading(title, 40);
    if (titleLabel_) {
        titleLabel_->setPosition(win.width * 0.5f, win.height * 0.5f + titleLabel_->getContentSize().height);
        addChild(titleLabel_);
    }
    return true;
}

bool MissionCompleteLayer::initAllMissionCompleted(bool allCompleted) {
    if (!initOverlay(allCompleted ? "CONGRATULATIONS!" : "MISSION COMPLETE")) return false;
    DataModel* model = DataModel::sharedDataModel();
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    // The battle's track stops in both cases, but only the campaign's end starts another; the
    // volume is set before that one plays.
    audio.stopBackgroundMusic();
    audio.setBackgroundMusicVolume(model->musicVolume);
    const eng::Size win = menu_parts::winSize();
    using menu_parts::makeClickButton;

    if (!allCompleted) {
        menu_ = eng::Menu::create({
            makeClickButton("Images/buttons/quitButton2.png", [this](eng::Ref* s) { onQuit(s); }),
            makeClickButton("Images/buttons/nextButton2.png", [this](eng::Ref* s) { onNext(s); }),
        });
        menu_->alignItemsHorizontally();
        menu_->setPosition(win.width * 0.5f, win.height * 0.5f - 60);
        addChild(menu_, 1);
        return true;
    }

    audio.playBackgroundMusic(kCampaignMusic, true);
    char text[96];
    std::snprintf(text, sizeof text, "You have completed %s mode!", model->getGameDifficulty().c_str());
    eng::Label* done = heading(text, 32);
    // Without a heading the text is measured from the screen centre. y then moves down to the
    // completed line only if that label was made, so the offer follows whatever is there.
    float y = titleLabel_ ? titleLabel_->getPositionY() - titleLabel_->getContentSize().height * 0.5f
                          : win.height * 0.5f;
    if (done) {
        // 80 below the bottom of the heading's box.
        done->setPosition(win.width * 0.5f, y - 80);
        addChild(done);
        y = done->getPositionY();
    }
    std::snprintf(text, sizeof text, "Do you want to start %s mode?",
                  nextDifficulty(model->getGameDifficulty()).c_str());
    if (eng::Label* offer = heading(text, 32)) {
        offer->setPosition(win.width * 0.5f, y - offer->getContentSize().height);
        addChild(offer);
    }
    menu_ = eng::Menu::create({
        makeClickButton("Images/buttons/noButton.png", [this](eng::Ref* s) { onDone(s); }),
        makeClickButton("Images/buttons/yesButton.png", [this](eng::Ref* s) { onNextMode(s); }),
    });
    menu_->alignItemsHorizontally();
    menu_->setPosition(win.width * 0.5f, win.height * 0.5f - 180);
    addChild(menu_, 1);
    return true;
}

// The same constant is both z-order and tag of the question, which is how the lookup by tag finds
// one that is already open.
void MissionCompleteLayer::onQuit(eng::Ref*) {
    if (getChildByTag(ConfirmLayer::kZOrder)) return;  // already asking
    if (ConfirmLayer* question =
            ConfirmLayer::createWithText("ARE YOU SURE?", this, &MissionCompleteLayer::confirmLayerButtonPress))
        addChild(question, ConfirmLayer::kZOrder, ConfirmLayer::kZOrder);
}

// The question arrives as its own sender. Answering no removes it, which frees the tag so that
// onQuit can ask again.
void MissionCompleteLayer::confirmLayerButtonPress(eng::Ref* sender) {
    auto* question = dynamic_cast<ConfirmLayer*>(sender);
    if (!question) return;
    if (!question->getConfirm()) {
        question->removeFromParent(true);
        return;
    }
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.replaceScene(LoadingScene::scene());
    scenes.resume();
    DataModel* model = DataModel::sharedDataModel();
    // Scores are saved before clearData, while the finished run's data still stands.
    model->saveHighScores();
    model->clearData();
}

void MissionCompleteLayer::onNext(eng::Ref*) {
    // Removing the layer from its parent may drop the last other reference; `keep` holds it until
    // the handler returns. The other handlers that remove the layer do the same.
    eng::RefPtr<MissionCompleteLayer> keep(this);
    eng::SceneManager::instance().resume();
    DataModel* model = DataModel::sharedDataModel();
    model->gameMission += 1;
    // Path level 0 with position 0 is what LevelScriptRunner::scrollToCheckPoint takes as a fresh
    // start. The live counters copied below let the next mission begin with the bombs, lives,
    // weapon and score this one ended with.
    model->checkPointPosition = 0;
    model->checkPointPathLevel = 0;
    model->checkPointFighterBomb = model->getFighterBomb();
    model->checkPointFighterLife = model->getFighterLife();
    model->checkPointFighterWeaponType = model->fighterWeaponType;
    model->checkPointFighterWeaponUpgrade = model->fighterWeaponUpgrade;
    model->checkPointTotalScore = model->getTotalScore();
    model->setCheckPointGameDifficulty(model->getGameDifficulty());
    // Saved only after the mission number and check point have moved on, so that the stored game
    // already describes the next mission.
    model->saveData();
    startMission(model->gameMission);
    removeFromParent(true);
}

void MissionCompleteLayer::onDone(eng::Ref*) {
    eng::RefPtr<MissionCompleteLayer> keep(this);
    eng::SceneManager::instance().replaceScene(LoadingScene::scene());
    removeFromParent(true);
    DataModel* model = DataModel::sharedDataModel();
    model->clearData();
    model->newGameData();
}

void MissionCompleteLayer::onNextMode(eng::Ref*) {
    eng::RefPtr<MissionCompleteLayer> keep(this);
    DataModel* model = DataModel::sharedDataModel();
    model->clearData();
    model->newGameData();
    const std::string next = nextDifficulty(model->getGameDifficulty());
    if (next.empty()) return;
    // Set after the reset above, so that the new mission starts under the offered difficulty.
    // Mission 0 is the endless mode; a campaign begins at 1.
    model->setGameDifficulty(next);
    startMission(next == "infinity" ? 0 : 1);
    removeFromParent(true);
}
