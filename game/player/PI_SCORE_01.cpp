#include "player/PI_SCORE_01.h"

#include "app/DataModel.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"

namespace {
constexpr const char* kTurnPictures[] = {"Images/dropitem1.png", "Images/dropitem2.png"};

// Every medal turns through the same two pictures: the animation is built once and shared.
// It is built again only when the pictures were loaded anew (a new render device). Kept to the
// end of the program on purpose: its pictures must not be let go after the device.
eng::Animation* medalTurn() {
    static eng::Animation* turn = nullptr;
    static const std::string firstPicture = kTurnPictures[0];
    eng::Texture* shown = eng::TextureCache::instance().addImage(firstPicture);
    if (turn && turn->getFrameCount() > 0 && turn->getFrame(0)->getTexture() == shown) return turn;
    if (turn) turn->release();
    turn = eng::Animation::create();
    for (const char* picture : kTurnPictures) turn->addSpriteFrameWithFile(picture);
    turn->setDelayPerUnit(1.0f);
    turn->retain();
    return turn;
}
}  // namespace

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
    if (!initWithFile(kTurnPictures[0])) return false;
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
    runAction(eng::RepeatForever::create(eng::Animate::create(medalTurn())));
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
