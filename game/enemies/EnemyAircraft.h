#pragma once
// Base of every enemy: hit points, score, speed, path and carried pickup, the hit shape the
// collision pass tests, and the default flight, aim, hit flash and removal the kinds refine.
#include <box2d/box2d.h>
#include <memory>

#include <string>
#include <string_view>
#include <vector>

#include "battle/LevelScript.h"
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/scene/Sprite.h"
#include "player/DropItem.h"

// Hit shapes made with their enemy, drawn from the recycled blocks like the enemy itself.
struct HitCircle final : b2CircleShape, eng::RecycledStorage {};
struct HitPolygon final : b2PolygonShape, eng::RecycledStorage {};

// Enemies of every kind are drawn from the recycled blocks: once a mission has shown a kind,
// the next one of that kind reuses the memory of one that left.
class EnemyAircraft : public eng::Sprite, public eng::RecycledStorage {
public:
    // Timer keys shared by the kinds, so the default fire can stop its own schedule.
    static constexpr const char* kLogicKey = "enemyAircraftLogic";
    static constexpr const char* kFireKey = "enemyAircraftFire";

    EnemyAircraft();
    ~EnemyAircraft() override;

    // A jet squadron of kind `name` from a script entry; the squadron sends out the jets
    // itself, so nothing is returned.
    static EnemyAircraft* create(const char* name, const ScriptAttributes& info, EnemyAircraft* parent);

    // Hit area around the enemy's centre: by default a circle half as wide as the enemy.
    virtual void defineShape();
    // Per-frame step: turns the enemy to face where it is flying.
    virtual void enemyAircraftLogic(float dt);
    // Takes the enemy out of the battle once. `animated`: destroyed by the player (explosion,
    // ripple, score); otherwise it simply leaves.
    virtual void removeEnemyAircraftAnimated(bool animated);
    // Hit flash and sound of a shot that leaves the enemy alive; hit points are not touched.
    virtual void projectileHit(const eng::Vec2& position);
    // End of the path motion: leaves silently.
    virtual void moveDone();
    // One shot at the craft, then the fire timer stops; waits while there is no craft.
    virtual void enemyAircraftFire(float dt);
    // Builds and runs the flight along the enemy's path.
    virtual void methodForParsingPath();
    // Room for the flight of a path of `points` points, so that no flight built in play grows it.
    static void preparePathFlights(size_t points);
    virtual const std::string& getPathName() const { return keptPathName_ ? *keptPathName_ : pathName_; }
    // A loaded path's name is the roster's own copy, pointed at: an enemy made in play copies none.
    virtual void setPathName(std::string_view name);
    virtual const std::string& getDropItem() const { return dropItem_; }
    virtual void setDropItem(const std::string& name);

    // --- for the kinds ---
    // Puts the enemy on `parent` (the battle layer or a sprite batch on it) and lists it among
    // the live enemies.
    void enterBattle(eng::Node* parent, int z);
    // enemyAircraftLogic every frame; enemyAircraftFire every `interval` seconds.
    void scheduleLogic();
    void scheduleFire(float interval);
    // Position in world space, through the parent.
    eng::Vec2 getWorldPosition() const;
    // Position in the battle layer's space, where effects, ripples and pickups are placed.
    eng::Vec2 getBattlePosition() const;
    // The explosion, floor ripple, sound and score of an enemy shot down, where it is seen.
    void explodeAndScore();
    // Leaves the carried pickup where the enemy is; at most once.
    void dropCarriedItem() {
        if (dropItem_.empty()) return;
        const std::string name = dropItem_;
        dropItem_.clear();
        DropItem::create(name.c_str(), getBattlePosition());
    }

    // Strength left; at zero or below, the hit that took it there shoots the enemy down (the
    // collision pass, the beam and the trace laser deal the damage).
    float hitPoints() const { return hitPoints_; }
    void setHitPoints(float hp) { hitPoints_ = hp; }
    void takeDamage(float damage) { hitPoints_ -= damage; }
    // Hit points at full strength; a body contact with the craft costs it half of them.
    float fullHitPoints() const { return fullHitPoints_; }
    void setFullHitPoints(float hp) { fullHitPoints_ = hp; }
    // Full strength from the start: hit points and full hit points both `hp`.
    void startWithHitPoints(float hp) { hitPoints_ = fullHitPoints_ = hp; }
    // Points the player gets for shooting the enemy down.
    int score() const { return score_; }
    void setScore(int points) { score_ = points; }
    // Flight speed in points a second; the path and entry legs are timed by it.
    float moveSpeed() const { return moveSpeed_; }
    void setMoveSpeed(float speed) { moveSpeed_ = speed; }
    // Where the script puts the enemy (the path's sideways shift, a boss's entry column).
    const eng::Vec2& startPosition() const { return startPosition_; }
    void setStartPosition(const eng::Vec2& p) { startPosition_ = p; }
    // Where the enemy was on the last step; the heading is reckoned from it.
    const eng::Vec2& lastPosition() const { return lastPosition_; }
    // Out of the battle (shot down or left); set once, by the removal.
    bool isRemoved() const { return removed_; }
    // What the collision pass tests, in points around the enemy's centre; null: nothing hits it.
    const b2Shape* hitShape() const { return hitShape_.get(); }
    // Takes `shape` over (recycled hit shapes or plain ones alike).
    void setHitShape(b2Shape* shape) { hitShape_.reset(shape); }
    // Seconds between the volleys of the kinds that keep their own cadence (turrets).
    float fireInterval() const { return fireInterval_; }

    // Ground units and turrets: the craft flies over them without a collision.
    bool hasNoContact() const { return noContact_; }
    void setNoContact(bool on) { noContact_ = on; }
    // The path is moved sideways to the start position (else only its own points count).
    bool shiftsPath() const { return shiftPath_; }
    void setShiftPath(bool on) { shiftPath_ = on; }

private:
    float hitPoints_ = 0;
    float fullHitPoints_ = 0;
    int score_ = 0;
    float moveSpeed_ = 0;
    float fireInterval_ = 0;
    float fireTimer_ = 0;
    bool removed_ = false;
    bool noContact_ = false;
    bool shiftPath_ = false;
    eng::Vec2 lastPosition_;
    eng::Vec2 startPosition_;
    std::unique_ptr<b2Shape> hitShape_;  // belongs to no body
    const std::string* keptPathName_ = nullptr;
    std::string pathName_;  // a name no loaded path has
    std::string dropItem_;  // empty: carries nothing

protected:
    int spawnCount = 0;  // a squadron's jets still to send, or a snake's segments sent

    // For a kind whose removal does not go through the default one.
    void markRemoved() { removed_ = true; }
    // For a kind that resizes its hit circle as it changes.
    b2Shape* ownHitShape() { return hitShape_.get(); }
    // Before the first move, so the enemy does not turn towards where it never was.
    void setLastPosition(const eng::Vec2& p) { lastPosition_ = p; }
    // The turrets' own volley cadence: the interval and the time since the last volley.
    void setFireInterval(float seconds) { fireInterval_ = seconds; }
    float fireTimer() const { return fireTimer_; }
    void setFireTimer(float seconds) { fireTimer_ = seconds; }
    void advanceFireTimer(float dt) { fireTimer_ += dt; }

    // Runs `actions` then moveDone, from `start`.
    void runPathSequence(const eng::Vec2& start, std::vector<eng::FiniteTimeAction*>& actions);
    void fallStraightDown();
};
