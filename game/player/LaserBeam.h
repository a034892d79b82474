#pragma once
// The laser family's beam: a tall animated sprite on the craft's nose inside the battle's
// clipped batch, cut off at the nearest enemy it touches, which it burns. Upgrades and boost
// widen it and raise its damage rate; its sound is restarted every half second while it fires.
#include <box2d/box2d.h>

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "player/FighterExtension.h"

class EnemyAircraft;
class ParticleLaserHit;
class ResizeToOriginal;

class LaserExtension : public FighterExtension {
public:
    static constexpr const char* kFirstFrame = "laser1.png";
    static constexpr const char* kHeaderImage = "Images/laserHeader.png";
    static constexpr const char* kTailImage = "Images/laserTail.png";
    static constexpr int kAnimationTag = 10;
    static constexpr int kGrowTag = 5;

    // On the craft's nose inside the battle's clipped batch; auto-released, or null when a
    // frame or picture is missing or there is no battle to put it in.
    static LaserExtension* create();
    // Builds the beam's flicker from the laser sheet (loaded), shared by the battle's beams,
    // and makes room for the header and tail of `beams` beams.
    static void prepareForBattle(size_t beams);
    LaserExtension();
    ~LaserExtension() override;
    bool init() override;
    void update(float dt) override;

    void resumeFire() override;
    void stopFire() override;
    void updateSound(float dt);

    // Width steps: scale and damage rate, eased over 1 s.
    void originalLaserBeam();
    void upgradeLaserBeam1();
    void upgradeLaserBeam2();
    void upgradeLaserBeam3();
    void boostLaserBeam();
    // The step of `upgraded` (0 to 3).
    void setLaserBeam();
    void setUpgraded(int level);

    float damagePerSecond = 0;
    eng::Rect beamRect;
    eng::RefPtr<eng::Sprite> laserHeader;
    eng::RefPtr<eng::Sprite> laserTail;
    unsigned soundId = 0;

    // Glows kept per site and re-fired in turn; a ring outlasts the longest spark, so reuse
    // is never seen and firing allocates nothing.
    static constexpr size_t kGlowRing = 32;

private:
    struct GlowRing {
        // Held in the beam itself: a beam made at a pickup allocates no list.
        std::array<eng::RefPtr<ParticleLaserHit>, kGlowRing> systems;
        size_t count = 0;
        size_t next = 0;
        float startSize = 0;
        float endSize = 0;
    };
    void buildGlowRing(GlowRing& ring);
    void fireGlow(GlowRing& ring, float sizeFactor, const eng::Vec2& at);
    void dropGlowRing(GlowRing& ring);

    // The regrowth to the top of the screen: one resize, restarted and stepped here at the
    // top of each frame, as the action manager would, so a beam that keeps losing and finding
    // enemies never makes a new action.
    void startGrowth(float duration, float height);
    void stepGrowth(float dt);
    void stopGrowth();

    void widthStep(float scale, float damage, int tag);
    void hideBeam(float width);
    // The lowest on-screen enemy whose hit shape touches the beam's centre strip, and the
    // reach it cuts the beam to.
    EnemyAircraft* nearestEnemyInBeam(float& reach, float scale, float footY, float beamWidth, float beamHeight) const;

    GlowRing muzzleGlow_;
    GlowRing hitGlow_;
    eng::RefPtr<ResizeToOriginal> growth_;
    bool growing_ = false;
};
