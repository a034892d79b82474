#include "player/PI_GUN_FLUSH.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/TextureCache.h"
#include "player/Fighter1.h"

PI_GUN_FLUSH* PI_GUN_FLUSH::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_GUN_FLUSH();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool PI_GUN_FLUSH::initDropItemAtPosition(const eng::Vec2& p) { return initWeaponItem(p, 0); }

const char* PI_GUN_FLUSH::iconFor(int kind) {
    static const char* const kIcons[3] = {"Images/wingman.png", "Images/orbiter.png", "Images/drone.png"};
    return kIcons[((kind % 3) + 3) % 3];
}

bool PI_GUN_FLUSH::initWeaponItem(const eng::Vec2& p, int kind) {
    if (!initWithFile(iconFor(kind))) return false;
    setPosition(clampIntoScreen(p));
    itemKind = kind;
    if (!enterBattle()) return false;
    initDropItem();
    return true;
}

void PI_GUN_FLUSH::initDropItem() {
    addNewBodyWithForce(eng::Vec2(30 * randomSign(), -30));
    schedule([this](float dt) { changeItem(dt); }, kChangeKey, 5.0f);
    scheduleOnce([this](float dt) { removeBodyItem(dt); }, kRemoveKey, 30.0f);
    scheduleUpdate();
    changesLeft = 6;
}

void PI_GUN_FLUSH::changeItem(float) {
    // The fifth change comes 25 s after the drop: the last 5 s blink.
    if (changesLeft-- == 2) runAction(eng::RepeatForever::create(eng::Blink::create(0.5f, 1)));
    itemKind = (itemKind + 1) % 3;
    if (eng::Texture* icon = eng::TextureCache::instance().addImage(iconFor(itemKind))) setTexture(icon);
}

void PI_GUN_FLUSH::itemPickup() {
    auto* craft = dynamic_cast<Fighter1*>(BattleRoster::current().fighter());
    if (craft) {
        bool changed = false;
        switch (itemKind) {
        case 0: changed = craft->spreadWeapon(); break;
        case 1: changed = craft->laserBeamWeapon(); break;
        case 2: changed = craft->homingWeapon(); break;
        default: break;
        }
        if (craft->upgrade == 0 || !changed) craft->setUpgrade(craft->upgrade + 1);
    }
    eng::AudioPlayer::instance().playEffect(kSound);
}
