#include "player/PI_LIFE.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "engine/platform/AudioPlayer.h"
#include "player/Fighter.h"

PI_LIFE* PI_LIFE::dropItemAtPosition(const eng::Vec2& p) {
    DataModel* model = DataModel::sharedDataModel();
    const Fighter* craft = BattleRoster::current().fighter();
    const bool life = craft && craft->hp == Fighter::kFullHp && model->getFighterLife() <= 4;
    auto* item = new PI_LIFE();
    if (life ? item->initDropItemAtPosition(p) : item->initHpItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool PI_LIFE::initDropItemAtPosition(const eng::Vec2& p) {
    isLife = true;
    return initTimedItem("Images/fighter.png", 0.5f, p);
}

bool PI_LIFE::initHpItemAtPosition(const eng::Vec2& p) {
    isLife = false;
    return initTimedItem("Images/hp.png", 1.0f, p);
}

void PI_LIFE::itemPickup() {
    DataModel* model = DataModel::sharedDataModel();
    if (isLife) {
        eng::AudioPlayer::instance().playEffect("Sounds/life.wav");
        model->setFighterLife(model->getFighterLife() + 1);
        return;
    }
    eng::AudioPlayer::instance().playEffect("Sounds/hp.wav");
    if (Fighter* craft = BattleRoster::current().fighter())
        craft->setHp(craft->hp + 100 > Fighter::kFullHp ? Fighter::kFullHp : craft->hp + 100);
}
