#pragma once
// One more bomb. Blinks from 25 s and is gone at 30 s.
#include "player/DropItem.h"

class PI_BOMB : public DropItem {
public:
    static constexpr const char* kWarningKey = "warningBlinking";

    static PI_BOMB* dropItemAtPosition(const eng::Vec2& position) { return dropAs<PI_BOMB>(kBombItem, position); }

    virtual void warningBlinking();

protected:
    void scheduleKindTimer() override;
};
