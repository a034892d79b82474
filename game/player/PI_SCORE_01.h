#pragma once
// A score medal (250 points): wanders, changing direction at random once a second, and
// vanishes after 15 s without blinking.
#include "engine/base/Color.h"
#include "engine/base/RecycledBlocks.h"
#include "player/DropItem.h"

// Medals drop with nearly every kill: their memory is reused like the enemies'.
class PI_SCORE_01 : public DropItem, public eng::RecycledStorage {
public:
    static constexpr const char* kMoveKey = "moveBodyItem";
    static constexpr const char* kSound = "Sounds/item.wav";

    static PI_SCORE_01* dropItemAtPosition(const eng::Vec2& position);
    bool initDropItemAtPosition(const eng::Vec2& position);

    virtual void moveBodyItem(float dt);
    virtual void initDropItem();
    void itemPickup() override;

    int scoreValue = 0;

protected:
    bool initMedal(const eng::Vec2& position, int value, const eng::Color3B& tint);
};
