#pragma once
// A weapon pickup. It shows the spread, laser and homing icons in turn every 5 seconds,
// starting from its own kind; collecting it takes the family shown.
#include "player/DropItem.h"

class PI_GUN_FLUSH : public DropItem {
public:
    static constexpr const char* kChangeKey = "changeItem";
    static constexpr const char* kSound = "Sounds/weapon.wav";

    static PI_GUN_FLUSH* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position);

    // Next icon; from the fifth change on the item blinks.
    virtual void changeItem(float dt);
    virtual void initDropItem();
    void itemPickup() override;

    // The picture of a family's icon: 0 spread, 1 laser, 2 homing.
    static const char* iconFor(int kind);

    int changesLeft = 0;
    int itemKind = 0;  // 0 spread, 1 laser, 2 homing

protected:
    bool initWeaponItem(const eng::Vec2& position, int kind);
};
