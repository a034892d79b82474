#include "player/PI_SCORE_01.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Animation.h"

bool PI_SCORE_01::initKind(const DropKind& dropKind, const eng::Vec2& p) {
    scoreValue = dropKind.amount;
    return DropItem::initKind(dropKind, p);
}

void PI_SCORE_01::scheduleKindTimer() {
    schedule([this](float dt) { moveBodyItem(dt); }, kMoveKey, 1.0f);
}

void PI_SCORE_01::initDropItem() {
    DropItem::initDropItem();
    eng::Animation* turn = eng::Animation::create();
    turn->addSpriteFrameWithFile(kind->image);
    turn->addSpriteFrameWithFile(kTurnImage);
    turn->setDelayPerUnit(1.0f);
    runAction(eng::RepeatForever::create(eng::Animate::create(turn)));
}

void PI_SCORE_01::moveBodyItem(float) {
    const float sx = randomSign();
    const float sy = randomSign();
    stopAndPush(eng::Vec2(sx * bounceForce.x, sy * bounceForce.y));
}
