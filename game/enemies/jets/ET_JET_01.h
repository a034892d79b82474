#pragma once
// The rank-and-file jet: reads its squadron's script entry, flies its path, fires one aimed
// shot, and shares a counter with the rest of its squadron so that the last one shot down
// leaves the squadron's pickup.
#include <functional>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "player/Fighter.h"

class ET_JET_01 : public EnemyAircraft {
public:
    static ET_JET_01* enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    // The enemy sheet's batch with room for `jets` jets, and room for the longest zigzag.
    static void prepareJets(size_t jets);
    virtual bool initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent);

    // Lists the jet, reads the entry, starts its flight and its fire and logic timers.
    virtual void initInfo(const ScriptAttributes& info, EnemyAircraft* parent);
    virtual EnemyAircraft* getParentEnemy() const { return parentEnemy.get(); }
    virtual void setParentEnemy(EnemyAircraft* parent);

    // Counts the squadron down; the last one, if shot down, drops the squadron's pickup.
    void removeEnemyAircraftAnimated(bool animated) override;

    eng::RefPtr<EnemyAircraft> parentEnemy;  // the squadron's first jet; null on the first itself
    int squadronCount = 0;                   // on the first jet: jets of the squadron still out

    // Unit vector and distance from `from` to the craft, or to (0, 0) when there is none.
    // A zero distance gives straight down.
    static void aimAtFighter(const eng::Vec2& from, eng::Vec2& unit, double& distance);

protected:
    // The zigzag of the spinning jets: from above the screen at startPosition.x - 100, `legs`
    // eased sweeps to the far side, each 80 points lower (the first one the jet's height more),
    // each lasting its length / (speedFactor x moveSpeed), followed by `fire` and a `pause`.
    void runZigzag(int legs, double speedFactor, float pause, const std::function<void()>& fire);
    // +1 or -1 at random.
    static int randomSpin();
    // The straight dive at the craft that ends several kinds' flights: from here along the line
    // to the craft (to (0, 0) without one), `reachHeights` screen heights long, lasting the
    // distance to the craft over `speedFactor` x moveSpeed. Null when the jet is already gone,
    // or cannot move and so leaves at once.
    eng::MoveTo* diveAtFighter(float reachHeights, double speedFactor);

    // Creation shared by every kind: frame, batch, tint, entry, hit circle.
    bool initJet(const char* frame, const eng::Color3B& tint, const ScriptAttributes& info, EnemyAircraft* parent,
                 bool shifted = false);

    // The default fire with the kind's bullet: one shot at the craft, then the timer stops.
    template <class Bullet>
    void fireOnceAtFighter() {
        Fighter* fighter = BattleRoster::current().fighter();
        if (!fighter) return;
        Bullet::createProjectileAtPostion(getPosition(), fighter->getPosition());
        unschedule(kFireKey);
    }

    // One shot of the spinning jets' bursts, at the craft when there is one; after `shots` the
    // count starts again and the timer under `key` stops.
    template <class Bullet>
    void fireBurstShot(int& count, int shots, const char* key) {
        ++count;
        if (Fighter* fighter = BattleRoster::current().fighter())
            Bullet::createProjectileAtPostion(getPosition(), fighter->getPosition());
        if (count >= shots) {
            count = 0;
            unschedule(key);
        }
    }

    // Two-phase creation of a kind.
    template <class Kind>
    static Kind* createJet(const ScriptAttributes& info, EnemyAircraft* parent) {
        Kind* jet = new Kind();
        return eng::autoreleaseIfInit(jet, jet->initEnemyAircraftWithInfo(info, parent));
    }
};
