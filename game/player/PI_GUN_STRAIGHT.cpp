/*
 * Builds one pickup and returns it auto-released; a failed init deletes it and gives null.
 */
#include "player/PI_GUN_STRAIGHT.h"

PI_GUN_STRAIGHT* PI_GUN_STRAIGHT::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_GUN_STRAIGHT();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
