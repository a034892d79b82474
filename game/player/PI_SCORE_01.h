#pragma once
// A score medal (250 points): wanders, changing direction at random once a second, and
// vanishes after 15 s without blinking.
#include "player/DropItem.h"

class PI_SCORE_01 : public DropItem {
public:
    static constexpr const char* kMoveKey = "moveBodyItem";
    static constexpr const char* kTurnImage = "Images/dropitem2.png";  // the far side of the turn

    static PI_SCORE_01* dropItemAtPosition(const eng::Vec2& position) {
        return dropAs<PI_SCORE_01>(kMedal250, position);
    }
    bool initKind(const DropKind& dropKind, const eng::Vec2& position);
    // Builds the medals' shared turn for `picture` before the first medal drops.
    static void prepareTurn(const char* picture);

    virtual void moveBodyItem(float dt);

    int scoreValue = 0;

protected:
    void scheduleKindTimer() override;
    // Then the two-sided turn.
    void initDropItem() override;
};
