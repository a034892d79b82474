#pragma once
// One more bomb. Blinks from 25 s and is gone at 30 s.
#include "player/DropItem.h"

class PI_BOMB : public DropItem {
public:
    static constexpr const char* kWarningKey = "warningBlinking";
    static constexpr const char* kSound = "Sounds/weapon.wav";

    static PI_BOMB* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position);

    virtual void warningBlinking();
    virtual void initDropItem();
    void itemPickup() override;

protected:
    bool initTimedItem(const char* image, float scale, const eng::Vec2& position);
};
