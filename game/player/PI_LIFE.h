#pragma once
// An extra life when the craft is at full health with at most 4 lives; otherwise 100 hit
// points of repair. The choice is made when the item is dropped.
#include "player/PI_BOMB.h"

class PI_LIFE : public PI_BOMB {
public:
    static PI_LIFE* dropItemAtPosition(const eng::Vec2& position);
    bool initKind(const DropKind& dropKind, const eng::Vec2& position);

    bool isLife = false;
};
