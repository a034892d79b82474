#pragma once
// Base of every shot: the craft's bullets, the drones' homing lasers and the enemies' bullets.
// A shot puts itself into the scene and its list when made, flies on its own and takes itself
// out when its flight ends.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

struct CraftBulletKind;
struct ShotKind;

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

    // Back to a fresh shot's looks before it flies again (see ShotPool).
    virtual void prepareForReuse();
    // Makes the flight's actions now (a shot waiting in its pool before the battle).
    void prepareFlight();

protected:
    // A craft bullet of `kind`, fired from `position` at `angle` degrees clockwise from
    // straight up, flying until its tail is on the top edge.
    bool initPlayerBullet(const CraftBulletKind& kind, const eng::Vec2& position, float angle);
    // The kind's picture; a recycled shot of the same kind keeps its own and looks up nothing.
    bool initPicture(const char* image);
    // Out of the scene and the list once, then back to its pool.
    void leaveBattle(std::vector<eng::RefPtr<ProjectileBase>>& list);

public:
    // Taken off during the battle's shot walk, still listed until it ends (walks step over it).
    bool isLeavingList() const { return leavingList_; }

private:
    friend class ShotPool;
    friend class BattleRoster;
    // The flight, kept for the next time the shot is fired.
    eng::RefPtr<eng::MoveToThenCall> flight_;
    ShotKind* poolKind_ = nullptr;  // null: not pooled
    const char* pictureName_ = nullptr;
    bool waitingInPool_ = false;
    bool leavingList_ = false;  // taken off during a shot walk, still listed until it ends
};
