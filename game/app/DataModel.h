#pragma once
// The game state: settings, the saved check point, the craft's live counters, the difficulty
// and mission being played, and the references through which a battle's actors reach each
// other. One instance for the life of the process.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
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

// Weapon families of the craft.
enum WeaponType { noWeapon = 0, spreadWeapon = 1, laserBeamWeapon = 2, homingWeapon = 3 };

class DataModel : public eng::Ref {
public:
    using EnemyArray = std::vector<eng::RefPtr<EnemyAircraft>>;
    using ProjectileArray = std::vector<eng::RefPtr<ProjectileBase>>;
    using ParticleBatches = std::map<std::string, eng::RefPtr<eng::ParticleBatch>>;
    // Looked up by a plain name without making a string (shots ask on every shot).
    using SpriteBatches = std::map<std::string, eng::RefPtr<eng::SpriteBatch>, std::less<>>;
    using PathCache = std::map<std::string, eng::RefPtr<EnemyPath>>;

    // The one instance, created and loaded from the settings store on first use.
    static DataModel* sharedDataModel();
    // Drops the instance (process end; tests that need a fresh first launch).
    static void purgeSharedDataModel();

    bool init();
    // Resets the check point and the live craft state for a new game (display not refreshed).
    void newGameData();
    // Settings and check point from / to the settings store; saveData flushes it. Neither
    // saveData nor saveHighScores writes anything during a demo.
    void loadData();
    void saveData();
    // Brings a loaded check point back into range: counters to their nearest valid value, and a
    // check point that names no mission of its difficulty dropped (nothing to continue).
    void repairStoredState();
    // Forgets the position inside the mission: it starts again from its beginning.
    void dropCheckPointPosition();
    // Enters totalScore into the table of gameDifficulty at its rank; lower entries move down.
    void saveHighScores();
    // Drops every reference to the objects of a battle.
    void clearData();

    // Live counters; refresh the display when one exists. Each is kept in its range: lives
    // 0..kMaxLives, bombs 0..kMaxBombs, score 0..INT_MAX.
    void setFighterLife(int n);
    void setFighterBomb(int n);
    void setTotalScore(int n);
    // Adds points to the score, stopping at INT_MAX instead of overflowing.
    void addToTotalScore(int points);
    static constexpr int kMaxLives = 99;
    static constexpr int kMaxBombs = 99;
    static constexpr int kMaxWeaponUpgrade = 4;
    int getFighterLife() const { return fighterLife; }
    int getFighterBomb() const { return fighterBomb; }
    int getTotalScore() const { return totalScore; }

    // The batch node for an image, created under `parent` at `z` on first use.
    eng::ParticleBatch* sharedParticleBatch(const char* file, int capacity, eng::Node* parent, int z);
    eng::SpriteBatch* sharedSpriteBatch(const char* file, eng::Node* parent, int z);

    // Enemy paths of the mission, read from "Path/<difficulty>/<name>" once.
    void preloadEnemyPath(const char* name);
    // The cached path, or null when it was never loaded.
    EnemyPath* getEnemyPath(const char* name) const;

    // Resource name "Path/<difficulty>/<file>"; "" when either part could leave its folder.
    static std::string missionResourcePath(const std::string& difficulty, const std::string& file);
    // Stored key of a high-score entry, rank 1 (best) to 10.
    static std::string highScoreKey(const std::string& difficulty, int rank);
    // Stored key of the highest mission started in a campaign difficulty.
    static std::string continueKey(const std::string& difficulty);

    virtual GameScene* getGameLayer() const { return gameLayer.get(); }
    virtual void setGameLayer(GameScene* layer);
    virtual GameHUD* getGameHUDLayer() const { return gameHUDLayer.get(); }
    virtual void setGameHUDLayer(GameHUD* hud);
    virtual Fighter* getFighter() const { return fighter.get(); }
    virtual void setFighter(Fighter* f);
    virtual ProjectileArray& getProjectileArray() { return projectileArray; }
    virtual void setProjectileArray(const ProjectileArray& a);
    virtual EnemyArray& getEnemyArray() { return enemyArray; }
    virtual void setEnemyArray(const EnemyArray& a);
    virtual ProjectileArray& getEnemyProjectileArray() { return enemyProjectileArray; }
    virtual void setEnemyProjectileArray(const ProjectileArray& a);
    virtual const std::string& getCheckPointGameDifficulty() const { return checkPointGameDifficulty; }
    virtual void setCheckPointGameDifficulty(const std::string& d) { checkPointGameDifficulty = d; }
    virtual const std::string& getGameDifficulty() const { return gameDifficulty; }
    virtual void setGameDifficulty(const std::string& d) { gameDifficulty = d; }
    virtual eng::ParticleBatch* getParticleBatchNode() const { return particleBatchNode.get(); }
    virtual void setParticleBatchNode(eng::ParticleBatch* b);
    virtual eng::ParticleBatch* getParticleBatchNode2() const { return particleBatchNode2.get(); }
    virtual void setParticleBatchNode2(eng::ParticleBatch* b);
    virtual ParticleBatches& getParticleBatches() { return particleBatches; }
    virtual void setParticleBatches(const ParticleBatches& d);
    virtual SpriteBatches& getSpriteBatches() { return spriteBatches; }
    virtual void setSpriteBatches(const SpriteBatches& d);
    virtual PathCache& getPreloadPaths() { return preloadPaths; }
    virtual void setPreloadPaths(const PathCache& d);

    DataModel();
    ~DataModel() override;

    // The battle's objects (dropped by clearData), the check point and settings (stored by
    // saveData), then the live counters behind the setters above.
    eng::RefPtr<GameScene> gameLayer;
    eng::RefPtr<GameHUD> gameHUDLayer;
    eng::RefPtr<Fighter> fighter;
    ProjectileArray projectileArray;
    EnemyArray enemyArray;
    ProjectileArray enemyProjectileArray;
    int fighterWeaponType = 0;
    int fighterWeaponUpgrade = 0;
    int gameMission = 0;  // 1..6 in a campaign, 0 endless; stored 0 = nothing to continue
    int checkPointPosition = 0;
    int checkPointPathLevel = 0;
    int checkPointFighterWeaponType = 0;
    int checkPointFighterWeaponUpgrade = 0;
    int checkPointFighterLife = 0;
    int checkPointFighterBomb = 0;
    int checkPointTotalScore = 0;
    std::string checkPointGameDifficulty;
    float musicVolume = 0;
    float soundVolume = 0;
    bool relativeControl = false;
    std::string gameDifficulty;
    eng::RefPtr<eng::ParticleBatch> particleBatchNode;
    eng::RefPtr<eng::ParticleBatch> particleBatchNode2;
    ParticleBatches particleBatches;
    SpriteBatches spriteBatches;
    PathCache preloadPaths;
    int fighterLife = 0;
    int fighterBomb = 0;
    int totalScore = 0;
    // A demo plays the battle: nothing it does reaches the settings store (no check point,
    // unlock or high score).
    bool demoBattle = false;
};
