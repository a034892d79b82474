#include "player/PI_SCORE_01.h"

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"

namespace {
// The medals turn between their picture and the far side, all the same way: the animation is
// built once and shared, and built again only for another picture or when the pictures were
// loaded anew (a new render device). Kept to the end of the program on purpose: its pictures
// must not be let go after the device.
eng::Animation* medalTurn(const char* picture) {
    static eng::Animation* turn = nullptr;
    static std::string turnPicture;
    eng::Texture* shown = eng::TextureCache::instance().textureForKey(turnPicture);
    if (turn && turnPicture == picture && turn->getFrameCount() > 0 && turn->getFrame(0)->getTexture() == shown)
        return turn;
    if (turn) turn->release();
    turnPicture = picture;
    turn = eng::Animation::create();
    turn->addSpriteFrameWithFile(turnPicture);
    turn->addSpriteFrameWithFile(PI_SCORE_01::kTurnImage);
    turn->setDelayPerUnit(1.0f);
    turn->retain();
    return turn;
}
}  // namespace

void PI_SCORE_01::prepareTurn(const char* picture) { medalTurn(picture); }

bool PI_SCORE_01::initKind(const DropKind& dropKind, const eng::Vec2& p) {
    scoreValue = dropKind.amount;
    return DropItem::initKind(dropKind, p);
}

void PI_SCORE_01::scheduleKindTimer() {
    schedule([this](float dt) { moveBodyItem(dt); }, kMoveKey, 1.0f);
}

void PI_SCORE_01::initDropItem() {
    DropItem::initDropItem();
    runAction(eng::RepeatForever::create(eng::Animate::create(medalTurn(kind->image))));
}

void PI_SCORE_01::moveBodyItem(float) {
    const float sx = randomSign();
    const float sy = randomSign();
    stopAndPush(eng::Vec2(sx * bounceForce.x, sy * bounceForce.y));
}
