#pragma once
// Everything one battle's actors reach each other through: the layer, the display, the craft,
// the live enemies and shots, the shared batch nodes and the mission's path cache. The battle
// layer owns its roster and makes it the active one; the game state keeps only what outlives a
// battle, and its battle accessors read the active roster.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"

namespace eng {
class Node;
class SpriteBatch;
class ParticleBatch;
}  // namespace eng

class GameScene;
class GameHUD;
class Fighter;
class EnemyAircraft;
class ProjectileBase;
class EnemyPath;

class BattleRoster {
public:
    using EnemyArray = std::vector<eng::RefPtr<EnemyAircraft>>;
    using ProjectileArray = std::vector<eng::RefPtr<ProjectileBase>>;
    using ParticleBatches = std::map<std::string, eng::RefPtr<eng::ParticleBatch>>;
    // Looked up by a plain name without making a string (shots ask on every shot).
    using SpriteBatches = std::map<std::string, eng::RefPtr<eng::SpriteBatch>, std::less<>>;
    using PathCache = std::map<std::string, eng::RefPtr<EnemyPath>, std::less<>>;

    // The active roster: the running battle's, or between battles an idle one that stays
    // empty unless something is made outside a battle (emptied by clearData).
    static BattleRoster& current();

    // Makes a roster the active one while it lives (the battle layer holds one for its own
    // roster; tests that build a battle without a layer hold one for theirs). The newest
    // activation wins; when the active one ends, the idle roster is active again.
    class Activation {
    public:
        explicit Activation(BattleRoster& roster);
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;
        ~Activation();

    private:
        BattleRoster& roster_;
    };
    bool isActive() const;

    BattleRoster();
    BattleRoster(const BattleRoster&) = delete;
    BattleRoster& operator=(const BattleRoster&) = delete;
    ~BattleRoster();

    // The battle layer, not retained: it owns this roster.
    GameScene* layer() const { return layer_; }
    void setLayer(GameScene* layer);
    GameHUD* hud() const { return hud_.get(); }
    void setHud(GameHUD* hud);
    Fighter* fighter() const { return fighter_.get(); }
    void setFighter(Fighter* craft);

    EnemyArray& enemies() { return enemies_; }
    // Takes an enemy off the list; during a walk it stays listed (flagged removed) until the
    // walk ends, so the walk's indices hold still.
    void removeEnemy(EnemyAircraft* enemy);

    // Held while a pass walks the enemy list by index: removals wait until the last pass ends,
    // then leave in the order they were asked for.
    class EnemyWalk {
    public:
        explicit EnemyWalk(BattleRoster& roster);
        EnemyWalk(const EnemyWalk&) = delete;
        EnemyWalk& operator=(const EnemyWalk&) = delete;
        ~EnemyWalk();

    private:
        BattleRoster& roster_;
    };
    bool isWalkingEnemies() const { return enemyWalks_ > 0; }
    // True for an enemy taken off during the current walk (walks step over it).
    bool isLeaving(const EnemyAircraft* enemy) const;
    ProjectileArray& shots() { return shots_; }
    ProjectileArray& enemyShots() { return enemyShots_; }

    // Held while a pass walks the shot lists by index (the collision pass): a shot taken off
    // stays listed, marked, until the last walk ends, then each list lets go of its marked
    // shots in one pass keeping the others' order.
    class ShotWalk {
    public:
        explicit ShotWalk(BattleRoster& roster);
        ShotWalk(const ShotWalk&) = delete;
        ShotWalk& operator=(const ShotWalk&) = delete;
        ~ShotWalk();

    private:
        BattleRoster& roster_;
    };
    // Takes `shot` off `list` (one of the two shot lists), or marks it during a shot walk.
    void takeShotOff(ProjectileArray& list, ProjectileBase* shot);

    // Every enemy bullet leaves at once (a bomb): newest first as each would have left alone,
    // but the batches, the list and the action records each let go of them in one pass.
    void removeEveryEnemyShot();

    eng::ParticleBatch* lineBatch() const { return lineBatch_.get(); }
    void setLineBatch(eng::ParticleBatch* batch);
    eng::ParticleBatch* fireBatch() const { return fireBatch_.get(); }
    void setFireBatch(eng::ParticleBatch* batch);
    ParticleBatches& particleBatches() { return particleBatches_; }
    SpriteBatches& spriteBatches() { return spriteBatches_; }
    PathCache& paths() { return paths_; }

    // The batch node for an image, created under `parent` at `z` on first use.
    eng::ParticleBatch* sharedParticleBatch(const char* file, int capacity, eng::Node* parent, int z);
    eng::SpriteBatch* sharedSpriteBatch(const char* file, eng::Node* parent, int z);
    // Makes the batch for an image now, with room for `sprites`, out of the scene until its first
    // use puts it under its parent as sharedSpriteBatch would have.
    void prepareSpriteBatch(const char* file, size_t sprites);

    // Reads "Path/<difficulty>/<name>" once for the mission.
    void preloadEnemyPath(const std::string& difficulty, const char* name);
    // The cached path, or null when it was never loaded.
    EnemyPath* enemyPath(const char* name) const;
    // The cache's own copy of a loaded path's name (kept while the battle lives); null when none is loaded.
    const std::string* keptPathName(std::string_view name) const;

    // Drops every object of the battle: shots, enemies, batches, paths, then the craft, the
    // display and the layer, and empties the shot and effect pools kept for the process.
    void clear();

private:
    void eraseEnemy(EnemyAircraft* enemy);
    void flushEnemyRemovals();

    GameScene* layer_ = nullptr;
    eng::RefPtr<GameHUD> hud_;
    eng::RefPtr<Fighter> fighter_;
    ProjectileArray shots_;
    EnemyArray enemies_;
    ProjectileArray enemyShots_;
    eng::RefPtr<eng::ParticleBatch> lineBatch_;
    eng::RefPtr<eng::ParticleBatch> fireBatch_;
    ParticleBatches particleBatches_;
    SpriteBatches spriteBatches_;
    SpriteBatches waitingSpriteBatches_;  // prepared, not yet used
    PathCache paths_;
    int enemyWalks_ = 0;
    std::vector<EnemyAircraft*> pendingEnemyRemovals_;  // still held by enemies_ until flushed
    std::vector<eng::Node*> leavingShots_;              // a bomb's bullets, newest first
    int shotWalks_ = 0;
    bool shotsMarked_ = false;  // some listed shot waits for the walk to end
    void flushShotRemovals();
};
