#pragma once
// The one craft the battle flies: an arrowhead with a notched tail, its main gun and the
// weapon families' add-ons level by level.
#include "player/Fighter.h"

class Fighter1 : public Fighter {
public:
    // Add-ons of a family at its highest level (wingmen, laser and orbiters, drones).
    static constexpr size_t kAddOnsAtOnce = 8;
    // How far behind its follower each drone flies: the first behind the craft, the second behind it.
    static constexpr int kFirstDroneTrail = 140, kSecondDroneTrail = 120;
    static constexpr const char* kImage = "Images/fighter.png";
    static constexpr const char* kFireKey = "fire";
    static constexpr const char* kLogicKey = "fighterLogic";
    static constexpr const char* kInitWeaponKey = "initWeapon";

    // Auto-released, or null when its picture is missing.
    static Fighter1* create();
    Fighter1();
    ~Fighter1() override;
    bool init() override;

    bool projectileHitExtension(const eng::Vec2& point) override;
    // A level above 4 (or the current one) adds no add-on; above 4 it gives 10 s of boost.
    void setUpgrade(int level) override;

    void defineShape();
    // One salvo of the main gun.
    void fire(float dt);
    // Boost countdown and the timing of the main gun's bursts, every frame.
    void fighterLogic(float dt);
    // Drops every add-on and rebuilds the family's ones up to the current level.
    void newAttachment();
    // Weapon family changes; false when the craft already carries that family.
    bool spreadWeapon();
    bool laserBeamWeapon();
    bool homingWeapon();
    // The weapon kept in the game state, restored shortly after creation.
    void initWeapon();

private:
    bool changeWeapon(int family);
    // Fire-phase shift for a new add-on, from the craft's timer or from the first add-on's.
    float phaseFromCraft() const;
    float phaseFromFirstExtension() const;
    void attach(FighterExtension* extension, bool synced, float phase);
    void spreadStep(int level);
    void laserStep(int level);
    void homingStep(int level);
    // The gun is silent and still while the laser beam replaces it.
    bool gunReplaced() const { return weaponType == 2 && upgrade > 0; }
};
