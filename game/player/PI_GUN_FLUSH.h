#pragma once
// A weapon pickup. It shows the spread, laser and homing icons in turn every 5 seconds,
// starting from its own kind; collecting it takes the family shown.
#include "player/DropItem.h"

class PI_GUN_FLUSH : public DropItem {
public:
    static constexpr const char* kChangeKey = "changeItem";
    static constexpr float kChangeEvery = 5.0f;  // seconds per icon

    static PI_GUN_FLUSH* dropItemAtPosition(const eng::Vec2& position) {
        return dropAs<PI_GUN_FLUSH>(kSpreadItem, position);
    }
    bool initKind(const DropKind& dropKind, const eng::Vec2& position);

    // Next icon; from the kind's blink time on the item blinks.
    virtual void changeItem(float dt);
    void itemPickup() override;

    // The picture of a family's icon: 0 spread, 1 laser, 2 homing.
    static const char* iconFor(int family);

    int changesMade = 0;
    int itemKind = 0;  // 0 spread, 1 laser, 2 homing

protected:
    void scheduleKindTimer() override;
};
