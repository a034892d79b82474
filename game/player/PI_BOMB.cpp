#include "player/PI_BOMB.h"

#include "app/DataModel.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/AudioPlayer.h"

PI_BOMB* PI_BOMB::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_BOMB();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool PI_BOMB::initDropItemAtPosition(const eng::Vec2& p) { return initTimedItem("Images/buttons/bomb.png", 0.5f, p); }

bool PI_BOMB::initTimedItem(const char* image, float scale, const eng::Vec2& p) {
    if (!initWithFile(image)) return false;
    setPosition(clampIntoScreen(p));
    setScale(scale);
    if (!enterBattle()) return false;
    initDropItem();
    return true;
}

void PI_BOMB::initDropItem() {
    addNewBodyWithForce(eng::Vec2(30 * randomSign(), -30));
    scheduleOnce([this](float) { warningBlinking(); }, kWarningKey, 25.0f);
    scheduleOnce([this](float dt) { removeBodyItem(dt); }, kRemoveKey, 30.0f);
    scheduleUpdate();
}

void PI_BOMB::warningBlinking() { runAction(eng::RepeatForever::create(eng::Blink::create(0.5f, 1))); }

void PI_BOMB::itemPickup() {
    eng::AudioPlayer::instance().playEffect(kSound);
    DataModel* model = DataModel::sharedDataModel();
    model->setFighterBomb(model->getFighterBomb() + 1);
}
