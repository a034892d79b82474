/*
 * Creates one medal, auto-released on success, deleted with null returned if init fails.
 */
#include "player/PI_SCORE_02.h"

PI_SCORE_02* PI_SCORE_02::dropItemAtPosition(const eng::Vec2& p) {
    auto* item = new PI_SCORE_02();
    if (item->initDropItemAtPosition(p)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
