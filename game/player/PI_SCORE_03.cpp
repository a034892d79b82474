/*
 * Returns a new auto-released medal, or null after deleting one whose init failed.
 */
#include "player/PI_SCORE_03.h"

PI_SCORE_03* PI_SCORE_03::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_SCORE_03();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
