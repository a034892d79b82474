#pragma once
// A drone: trails its follower (the craft or another drone) along the follower's own path,
// spins, and launches pairs of homing lasers, linked to its follower by a flickering bolt.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "player/FighterExtension.h"

class Lightning;

class DronesExtension : public FighterExtension {
public:
    static constexpr const char* kImage = "Images/drone.png";
    static constexpr const char* kSound = "Sounds/missile.wav";

    // Placed trailDistance points above the follower; auto-released, or null when its picture
    // is missing. The follower is not retained: it must outlive the drone.
    static DronesExtension* createWithFollower(eng::Sprite* follower, int trailDistance, float spinSpeed);
    bool initWithFollower(eng::Sprite* follower, int trailDistance, float spinSpeed);
    DronesExtension();
    ~DronesExtension() override;

    void update(float dt) override;
    // Keeps `count` drones' tracks for each trail distance, and their bolts, ready from the load.
    static void prepareForBattle(std::initializer_list<int> trailDistances, size_t count);

    eng::Sprite* follower = nullptr;
    std::vector<eng::Vec2> trail;  // follower's recent positions, newest first
    float extraVolleyLock = 0;
    float spinSpeed = 0;    // degrees per second
    int trailDistance = 0;  // path length in points behind the follower
    eng::RefPtr<Lightning> lightning;

private:
    void followTrail();
    void launchPair();
    // Upper bound on the trail so a follower creeping in tiny steps cannot grow it for ever.
    size_t trailLimit() const;
    static size_t trailRoom(int distance) { return static_cast<size_t>(distance) * 4 + 512 + 1; }
};
