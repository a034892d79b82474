#pragma once
// The player's craft: hit points, the opening invincible blink, the main gun's timing, boost,
// the weapon family and level, and the add-ons that come with them.
#include <box2d/box2d.h>

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "player/FighterExtension.h"

// The craft's hit outline, from the recycled blocks like the craft.
struct CraftHitShape final : b2PolygonShape, eng::RecycledStorage {};

// From the recycled blocks: the craft that comes back after a loss takes the lost one's memory.
class Fighter : public eng::Sprite, public eng::RecycledStorage {
public:
    using AddOnList = std::vector<eng::RefPtr<FighterExtension>, eng::RecycledAllocator<eng::RefPtr<FighterExtension>>>;

    static constexpr float kFullHp = 200;
    static constexpr float kFireInterval = 0.35f;
    static constexpr float kBoostFireInterval = 0.075f;

    Fighter();
    ~Fighter() override;

    // End of the opening blink: hits count from now on.
    virtual void blinkDone();
    // Fire on, for the craft and every add-on.
    virtual void resumeFire();
    // Fire off; the craft's shots still in flight vanish.
    virtual void stopFire();
    // True when an add-on absorbs an enemy bullet at `point`.
    virtual bool projectileHitExtension(const eng::Vec2& point);
    // Explosion, floor ripple, sound, and one weapon pickup scattered per level.
    virtual void fighterExpo();
    // Ignores a decrease while invincible; refreshes the health bar. No upper clamp.
    virtual void setHp(float value);
    virtual void setUpgrade(int level);

    float hp = 0;
    float jointFrequency = 0;  // Hz of the touch control's drag joint
    int upgrade = 0;           // weapon level 0 to 4
    bool invincible = false;
    float fireInterval = 0;
    float fireTimer = 0;
    float boostTimer = 0;
    b2PolygonShape* hitShape = nullptr;  // owned; in points around the craft's centre
    AddOnList extensions;                // in the order attached
    int weaponType = 0;                  // 0 none, 1 spread, 2 laser, 3 homing
    bool firing = false;
    int salvoCount = 0;
    int salvoLength = 0;
};
