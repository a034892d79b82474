#pragma once
// A drone's homing laser: an invisible sprite on a small physics body, pulled by a mouse joint
// toward a randomly chosen enemy on screen and seen only through its blade trail. It tests its
// own hits; a lost target is replaced once, after that it flies off the top of the screen.
#include <box2d/box2d.h>

#include "effects/Blade.h"
#include "enemies/EnemyAircraft.h"
#include "engine/base/RefPtr.h"
#include "player/ProjectileBase.h"

class TraceLaser : public ProjectileBase {
public:
    static constexpr int kDamage = 250;
    static constexpr float kBladeStroke = 6;
    static constexpr int kBatchZ = 5;
    static constexpr int kBladePoints = 40;
    // One pointer for the trail's picture: a reused trail of the same name looks up nothing.
    static constexpr const char* kBladePicture = "Images/streak1.png";

    // Launched from `position` with a one-step kick `force` (newtons); auto-released, or null
    // when its picture cannot be loaded or there is no battle world to fly in.
    static TraceLaser* createProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force);
    // Room to pick a target among `enemies` enemies (the battle's load).
    static void prepareTargets(size_t enemies);
    bool initProjectileAtPostion(const eng::Vec2& position, const eng::Vec2& force);
    TraceLaser();
    ~TraceLaser() override;

    // Trail, steering and the hit test, every frame.
    void update(float dt) override;
    // Trail, target, joint and body go with the laser.
    void removeProjectileAnimated(bool animated) override;
    // Lasers are recycled as shots are: no body, trail or target left from the last flight.
    void prepareForReuse() override;
    // Chooses an on-screen enemy to home on (or the goal above the screen) and starts steering.
    void moveToTargetPosition() override;

    virtual EnemyAircraft* getTargetSprit() const { return targetSprit.get(); }
    virtual void setTargetSprit(EnemyAircraft* target) { targetSprit.reset(target); }

    void addNewTraceBodyWithForce(const eng::Vec2& force);
    void addMouseJoint();
    void removeTraceBody();

    // Where a laser without a target goes: 60 points above the middle of the top edge.
    static eng::Vec2 defaultGoal();

    b2MouseJoint* mouseJoint = nullptr;
    b2Body* traceBody = nullptr;
    eng::RefPtr<Blade> blade;
    eng::RefPtr<EnemyAircraft> targetSprit;
    bool retargeted = false;

protected:
    // The kind's damage and trail width.
    bool initTraceLaser(const eng::Vec2& position, const eng::Vec2& force, int laserDamage, float stroke);

private:
    // Subtracts the damage; true when the laser is spent (and removed).
    bool hitTarget(EnemyAircraft* target);
    void setJointFrequency(float hertz);
    // The world the body and joint were made in, while the battle that owns it still runs.
    b2World* liveWorld() const;

    b2World* bodyWorld_ = nullptr;
};
