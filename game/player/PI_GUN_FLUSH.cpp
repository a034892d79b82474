/*
 * Cycles itemKind and its icon on a repeating timer and, on pickup, gives the craft the family
 * showing at that moment. The kind's amount sets the first family.
 */
#include "player/PI_GUN_FLUSH.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/TextureCache.h"
#include "player/Fighter1.h"

// Wraps negative families too: -1 % 3 is -1, plus 3 is 2, so -1 gives the last icon.
const char* PI_GUN_FLUSH::iconFor(int family) { return kWeaponIcons[((family % 3) + 3) % 3]; }

bool PI_GUN_FLUSH::initKind(const DropKind& dropKind, const eng::Vec2& p) {
    itemKind = dropKind.amount;
    return DropItem::initKind(dropKind, p);
}

void PI_GUN_FLUSH::scheduleKindTimer() {
    changesMade = 0;
    schedule([this](float dt) { changeItem(dt); }, kChangeKey, kChangeEvery);
}

// The equality holds on a single change, so one blink action starts; a blinkFrom of 25 would pick
// the fifth.
void PI_GUN_FLUSH::changeItem(float) {
    // Counted in changes, not timed apart, so the blink starts on the change itself.
    if (kind && ++changesMade == static_cast<int>(kind->blinkFrom / kChangeEvery))
        runAction(eng::RepeatForever::create(eng::Blink::create(0.5f, 1)));
    itemKind = (itemKind + 1) % 3;
    if (eng::Texture* icon = eng::TextureCache::instance().addImage(keptPictureName(iconFor(itemKind))))
        setTexture(icon);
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
        // Taking the family already held raises the upgrade; a switch leaves it alone unless it is
        // still 0.
        if (craft->upgrade == 0 || !changed) craft->setUpgrade(craft->upgrade + 1);
    }
    // After the weapon change, whose own sounds (the laser's) come first.
    if (kind) eng::AudioPlayer::instance().playEffect(kind->sound);
}
