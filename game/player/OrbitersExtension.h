#pragma once
// An orbiter: circles the craft clockwise, absorbing enemy bullets; it never fires.
#include "player/FighterExtension.h"

class OrbitersExtension : public FighterExtension {
public:
    static constexpr const char* kImage = "Images/orbiter.png";

    // At the craft's position on the battle layer; auto-released, or null when its picture is
    // missing.
    static OrbitersExtension* create();
    bool init() override;
    void update(float dt) override;
    // Moves it along its orbit by t seconds (half a period puts it opposite another).
    void syncOrbitTime(float t) { orbitTime += t; }

    float orbitPeriod = 0;  // seconds per turn
    float orbitTime = 0;
    float orbitRadius = 0;  // points
};
