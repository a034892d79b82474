/*
 * Waits for the kind's blinkFrom, then blinks twice a second without end.
 */
#include "player/PI_BOMB.h"

#include "engine/actions/ActionInterval.h"

void PI_BOMB::scheduleKindTimer() {
    scheduleOnce([this](float) { warningBlinking(); }, kWarningKey, kind->blinkFrom);
}

void PI_BOMB::warningBlinking() { runAction(eng::RepeatForever::create(eng::Blink::create(0.5f, 1))); }
