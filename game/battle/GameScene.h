#pragma once
// The battle layer: the mission's world (script, floor, craft, physics) and its per-frame loop.
// It owns the battle's roster and makes it the active one while it lives, so nothing of a
// battle outlives its layer.
#include <box2d/box2d.h>

#include <array>

#include "battle/BattleRoster.h"
#include "battle/FighterDrag.h"
#include "battle/LevelScriptRunner.h"
#include "battle/ShotGrid.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ColorLayer.h"

namespace eng {
class Scene;
class MotionStreak;
}  // namespace eng

class Fighter;
class RippleLayer;
class ClipSpriteBatchNode;

// Box2D works in metres at 32 points per metre.
constexpr float kPointsPerMetre = 32.0f;
constexpr float kMetresPerPoint = 0.03125f;

class GameScene : public eng::ColorLayer {
public:
    // How the battle ended, once it has.
    enum class BattleEnd { None, GameOver, MissionComplete };
    using FloorTiles = std::array<RippleLayer*, 3>;

    // A battle scene: this layer (z 1) and the display (z 2), registered in its roster.
    static eng::Scene* sceneWithMission(int mission);
    // Two-phase creation; null when the layer cannot be initialised.
    static GameScene* createWithMission(int mission);
    // Tint and floor tile of a mission (0 to 8); false for a mission without a look.
    static bool missionLook(int mission, eng::Color3B& color, const char*& tileImage);
    // Fills a polygon with the vertices in the order given (Box2D would take their hull).
    static void setPolygonInOrder(b2PolygonShape& shape, const b2Vec2* vertices, int count);

    // Makes its roster the active one.
    GameScene();
    ~GameScene() override;
    bool initGameSceneWithMission(int mission);

    // --- mission data ---
    // Mission block of the settings file: speeds, level scripts, enemy paths to preload.
    void loadGameSettings();
    // Appends the script "Path/<difficulty>/<name>.xml" as one level path.
    void loadLevelPath(const char* name);
    // Drops what lies before the saved check point and sets the scroll position.
    void scrollToCheckPointPosition();
    LevelScriptRunner& script() { return script_; }
    const LevelScriptRunner& script() const { return script_; }

    // --- what the battle's actors read ---
    BattleRoster& roster() { return roster_; }
    // The physics world (null before set-up), its screen border and the craft's body (null
    // while no craft flies or after the mission is left).
    b2World* world() const { return world_; }
    b2Body* borderBody() const { return borderBody_; }
    b2Body* craftBody() const { return craftBody_; }
    // The clipped batch the craft's laser beam draws into.
    ClipSpriteBatchNode* laserBatch() const { return laserBatch_; }
    // Speeds of the mission (points a second); the endless mode raises them each pass.
    int enemyBulletSpeed() const { return enemyBulletSpeed_; }
    int enemyJetSpeed() const { return enemyJetSpeed_; }
    int tileMapSpeed() const { return tileMapSpeed_; }
    // Seconds of a bomb or respawn pause still running: the script is held meanwhile and the
    // guns fire without their sound.
    float spawnHoldTime() const { return spawnHoldTime_; }
    BattleEnd battleEnd() const { return battleEnd_; }
    bool isMissionCompleteScheduled() const { return missionCompleteScheduled_; }
    const FighterDrag& drag() const { return drag_; }
    const FloorTiles& floorTiles() const { return floorTiles_; }
    eng::MotionStreak* shipTrail() const { return shipTrail_; }

    // --- the frame ---
    // Physics step, bodies to nodes, trail, collisions, floor, spawner.
    void tick(float dt);
    // Scrolls the three floor tiles in their cycle, three points for each of the mission's.
    void scrollFloor(float dt);
    // Ripples the floor tile under p (layer coordinates); nothing when no tile holds p.
    void gridEffectAtPosition(const eng::Vec2& p);
    // Linear music-volume fade, advanced every frame until `duration` has passed.
    void fadeBackgroundMusicFrom(float from, float to, float duration);
    void stepMusicFade(float dt);
    // Reads the script as the floor scrolls and sends out its enemies.
    void spawnsEnemy(float dt);
    // Hits between shots, bullets, enemies, pickups and the craft, in three phases.
    void collisionDetection();

    // --- bombs, death and the end of a mission ---
    // The display spent a bomb: 4 s of damage to every enemy, the script held meanwhile.
    void bombTrigger();
    // One frame of the bomb: its damage to every enemy, and every enemy bullet cleared.
    void bombUpdate(float dt);
    // Script done and sky clear: the craft flies off the top, then the mission-complete overlay.
    void completeMission();
    // The overlays that end a battle (z 20 on this layer).
    // Lifts the battle layer above the display so an end overlay draws alone on top.
    void raiseAboveDisplay();
    void showGameOver();
    void showMissionComplete(bool allCompleted);

    // --- touch control (FighterDrag) ---
    // First touch of the set only: sets the drag offset, starts the craft's fire, aims the joint.
    void touchesBegan(const std::vector<eng::Touch*>& touches) override;
    void touchesMoved(const std::vector<eng::Touch*>& touches) override;
    // Lets go of the craft: the joint is destroyed.
    void removeMouseJoint();

    // --- set-up, for the battle's load and for tools and test fixtures that build a bare layer ---
    // The physics world with the screen border, and the craft's body when a craft is listed.
    void createPhysics();
    // The craft's body at the craft, carrying it: its notched outline, heavy, never turning.
    void createCraftBody(Fighter& craft);
    // Takes a body made elsewhere as the craft's.
    void setCraftBody(b2Body* body) { craftBody_ = body; }
    // The craft's motion trail, added to the layer.
    void createShipTrail();
    void setLaserBatch(ClipSpriteBatchNode* batch) { laserBatch_ = batch; }
    void setFloorTiles(const FloorTiles& tiles) { floorTiles_ = tiles; }
    void setEnemyBulletSpeed(int speed) { enemyBulletSpeed_ = speed; }
    void setEnemyJetSpeed(int speed) { enemyJetSpeed_ = speed; }
    void setTileMapSpeed(int speed) { tileMapSpeed_ = speed; }
    void setSpawnHoldTime(float seconds) { spawnHoldTime_ = seconds; }
    // Forgets how the battle ended (a fixture that ends it more than once).
    void clearBattleEnd() { battleEnd_ = BattleEnd::None; }

private:
    // The collision pass's phases.
    void hitEnemiesWithShots();
    // True when a bullet destroyed the craft (the pass ends there).
    bool hitCraftWithBullets(Fighter& craft);
    void ramEnemiesWithCraft(Fighter& craft);
    // One of the bomb's bursts of fire.
    void bombEffect(float dt);
    // The craft was destroyed: a life and the weapon lost, a new craft or game over in 3 s.
    void fighterExpo();
    void fighterRespawn();
    // The craft has flown off: the display goes quiet and the mission-complete overlay opens.
    void showMissionEnd();

    void createFloor(const char* tileImage);
    void createBattleNodes();
    void startMissionSound();
    void unlockMission();

    // The battle's objects, active from construction; the destructor empties the roster
    // (with the process's pools) only while it is still the active one.
    BattleRoster roster_;
    BattleRoster::Activation activation_{roster_};

    // Physics: the world owns the bodies; the craft's body stays while the craft respawns.
    b2World* world_ = nullptr;
    b2Body* borderBody_ = nullptr;
    b2Body* craftBody_ = nullptr;
    FighterDrag drag_;

    // Nodes of this layer the battle reaches again.
    ClipSpriteBatchNode* laserBatch_ = nullptr;
    FloorTiles floorTiles_{};
    eng::MotionStreak* shipTrail_ = nullptr;
    eng::RefPtr<eng::MotionStreak> spareTrail_;  // the lost craft's trail, for its return

    // The mission's speeds, points a second.
    int enemyBulletSpeed_ = 0;
    int enemyJetSpeed_ = 0;
    int tileMapSpeed_ = 0;

    LevelScriptRunner script_;
    float spawnHoldTime_ = 0;
    bool missionCompleteScheduled_ = false;
    BattleEnd battleEnd_ = BattleEnd::None;

    // The music fade under way.
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    float fadeFromVolume_ = 0;
    float fadeToVolume_ = 0;
    // The collision pass's sorting of the craft's shots, kept to reuse its storage.
    ShotGrid shotGrid;
};
