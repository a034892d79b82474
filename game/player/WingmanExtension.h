#pragma once
// A wingman: flies in formation beside the craft on a sprung joint and fires angled bullets.
#include "engine/base/Geometry.h"
#include "player/FighterExtension.h"

class WingmanExtension : public FighterExtension {
public:
    static constexpr const char* kImage = "Images/wingman.png";
    static constexpr float kFireInterval = 0.2f;
    static constexpr float kBoostFireInterval = 0.075f;

    // Placed at the craft's position + offset on the battle layer; auto-released, or null
    // when its picture is missing.
    static WingmanExtension* createWithOffset(const eng::Vec2& offset, float angle);
    bool initWithOffset(const eng::Vec2& offset, float angle);

    void addNewBody() override;
    void update(float dt) override;
    // 1: fires the upgraded bullet.
    void setUpgraded(int level) { upgraded = level; }

    eng::Vec2 offset;  // place relative to the craft
    float angle = 0;   // of its bullets, degrees clockwise from straight up
};
