#pragma once
// The game state: settings, the saved check point, the craft's live counters, the difficulty
// and mission being played. One instance for the life of the process. The battle's own objects
// are kept by the battle's roster (battle/BattleRoster.h); the accessors below reach them there.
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
    using PathCache = std::map<std::string, eng::RefPtr<EnemyPath>, std::less<>>;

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
    // Puts back counters saved earlier, as they were, without touching the display.
    void restoreCounters(int life, int bomb, int score);
    static constexpr int kMaxLives = 99;
    static constexpr int kMaxBombs = 99;
    static constexpr int kMaxWeaponUpgrade = 4;
    int getFighterLife() const { return fighterLife_; }
    int getFighterBomb() const { return fighterBomb_; }
    int getTotalScore() const { return totalScore_; }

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

    // The battle's objects live in the running battle's roster; these read and set them there.
    GameScene* getGameLayer() const;
    void setGameLayer(GameScene* layer);
    GameHUD* getGameHUDLayer() const;
    void setGameHUDLayer(GameHUD* hud);
    Fighter* getFighter() const;
    void setFighter(Fighter* f);
    ProjectileArray& getProjectileArray();
    void setProjectileArray(const ProjectileArray& a);
    EnemyArray& getEnemyArray();
    void setEnemyArray(const EnemyArray& a);
    ProjectileArray& getEnemyProjectileArray();
    void setEnemyProjectileArray(const ProjectileArray& a);
    eng::ParticleBatch* getParticleBatchNode() const;
    void setParticleBatchNode(eng::ParticleBatch* b);
    eng::ParticleBatch* getParticleBatchNode2() const;
    void setParticleBatchNode2(eng::ParticleBatch* b);
    ParticleBatches& getParticleBatches();
    void setParticleBatches(const ParticleBatches& d);
    SpriteBatches& getSpriteBatches();
    void setSpriteBatches(const SpriteBatches& d);
    PathCache& getPreloadPaths();
    void setPreloadPaths(const PathCache& d);

    const std::string& getCheckPointGameDifficulty() const { return checkPointGameDifficulty_; }
    void setCheckPointGameDifficulty(const std::string& d) { checkPointGameDifficulty_ = d; }
    const std::string& getGameDifficulty() const { return gameDifficulty_; }
    void setGameDifficulty(const std::string& d) { gameDifficulty_ = d; }

    DataModel();
    ~DataModel() override;

    // The check point and settings (stored by saveData), the mission being played.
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
    float musicVolume = 0;
    float soundVolume = 0;
    bool relativeControl = false;
    // A demo plays the battle: nothing it does reaches the settings store (no check point,
    // unlock or high score).
    bool demoBattle = false;

private:
    // Refresh the battle's display, when one is up, after a counter changed.
    static void showLife(int n);
    static void showBomb(int n);
    static void showScore(int n);

    std::string checkPointGameDifficulty_;
    std::string gameDifficulty_;
    int fighterLife_ = 0;
    int fighterBomb_ = 0;
    int totalScore_ = 0;
};
