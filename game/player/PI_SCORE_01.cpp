#include "player/PI_SCORE_01.h"

#include "app/DataModel.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Animation.h"

PI_SCORE_01* PI_SCORE_01::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_SCORE_01();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool PI_SCORE_01::initDropItemAtPosition(const eng::Vec2& p) { return initMedal(p, 250, eng::Color3B(255, 0, 0)); }

bool PI_SCORE_01::initMedal(const eng::Vec2& p, int value, const eng::Color3B& tint) {
    if (!initWithFile("Images/dropitem1.png")) return false;
    setPosition(clampIntoScreen(p));
    scoreValue = value;
    setScale(1);
    setColor(tint);
    if (!enterBattle()) return false;
    initDropItem();
    return true;
}

void PI_SCORE_01::initDropItem() {
    addNewBodyWithForce(eng::Vec2(15 * randomSign(), -15));
    schedule([this](float dt) { moveBodyItem(dt); }, kMoveKey, 1.0f);
    scheduleOnce([this](float dt) { removeBodyItem(dt); }, kRemoveKey, 15.0f);
    scheduleUpdate();
    eng::Animation* turn = eng::Animation::create();
    turn->addSpriteFrameWithFile("Images/dropitem1.png");
    turn->addSpriteFrameWithFile("Images/dropitem2.png");
    turn->setDelayPerUnit(1.0f);
    runAction(eng::RepeatForever::create(eng::Animate::create(turn)));
}

void PI_SCORE_01::moveBodyItem(float) {
    const float sx = randomSign();
    const float sy = randomSign();
    stopAndPush(eng::Vec2(sx * bounceForce.x, sy * bounceForce.y));
}

void PI_SCORE_01::itemPickup() {
    eng::AudioPlayer::instance().playEffect(kSound);
    DataModel* model = DataModel::sharedDataModel();
    model->addToTotalScore(scoreValue);
}
