#pragma once
// A score medal (250 points): wanders, changing direction at random once a second, and
// vanishes after 15 s without blinking.
#include "engine/base/RecycledBlocks.h"
#include "player/DropItem.h"

// Medals drop with nearly every kill: their memory is reused like the enemies'.
class PI_SCORE_01 : public DropItem, public eng::RecycledStorage {
public:
    static constexpr const char* kMoveKey = "moveBodyItem";
    static constexpr const char* kTurnImage = "Images/dropitem2.png";  // the far side of the turn

    static PI_SCORE_01* dropItemAtPosition(const eng::Vec2& position) {
        return dropAs<PI_SCORE_01>(kMedal250, position);
    }
    bool initKind(const DropKind& dropKind, const eng::Vec2& position);

    virtual void moveBodyItem(float dt);

    int scoreValue = 0;

protected:
    void scheduleKindTimer() override;
    // Then the two-sided turn.
    void initDropItem() override;
};
