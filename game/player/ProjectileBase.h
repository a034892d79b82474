#pragma once
// Base of every shot: the craft's bullets, the drones' homing lasers and the enemies' bullets.
// A shot puts itself into the scene and its list when made, flies on its own and takes itself
// out when its flight ends.
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class ProjectileBase : public eng::Sprite {
public:
    ProjectileBase();
    ~ProjectileBase() override;

    // Out of the craft's shot list and out of the scene at once; the flag is not used.
    virtual void removeProjectileAnimated(bool animated);
    // Straight flight to targetPosition at `speed`, then projectileMoveFinished.
    virtual void moveToTargetPosition();
    virtual void projectileMoveFinished();

    float speed = 0;  // points per second
    int damage = 0;
    eng::Vec2 targetPosition;

protected:
    // A craft bullet: the kind's picture, scale, damage and speed, fired from `position` at
    // `angle` degrees clockwise from straight up, flying until its tail is on the top edge.
    bool initPlayerBullet(const char* image, float scale, int bulletDamage, float bulletSpeed,
                          const eng::Vec2& position, float angle);
};
