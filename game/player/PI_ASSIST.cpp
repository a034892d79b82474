/*
 * Hands back an auto-released pickup, or deletes it and returns null when init fails.
 */
#include "player/PI_ASSIST.h"

PI_ASSIST* PI_ASSIST::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_ASSIST();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
