#pragma once
// The battle layer: the mission's world (script, floor, craft, physics) and its per-frame loop.
#include <box2d/box2d.h>

#include "battle/LevelScript.h"
#include "battle/ShotGrid.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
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
    // A battle scene: this layer (z 1) and the display (z 2), registered in the game state.
    static eng::Scene* sceneWithMission(int mission);
    // Two-phase creation; null when the layer cannot be initialised.
    static GameScene* createWithMission(int mission);
    // Tint and floor tile of a mission (0 to 8); false for a mission without a look.
    static bool missionLook(int mission, eng::Color3B& color, const char*& tileImage);

    GameScene();
    ~GameScene() override;
    bool initGameSceneWithMission(int mission);

    // --- mission data ---
    // Mission block of the settings file: speeds, level scripts, enemy paths to preload.
    void loadGameSettings();
    // Appends the script "Path/<difficulty>/<name>.xml" as one level path.
    void loadLevelPath(const char* name);
    // Endless mode: keeps the loaded entries so the spent script can be refilled.
    void backupLevelPaths();
    // Endless mode: the next pass of the script, denser and tougher (EndlessPass).
    void refillEndlessScript();
    // Drops what lies before the saved check point and sets scrollPosition.
    void scrollToCheckPointPosition();

    // --- the frame ---
    // Physics step, bodies to nodes, trail, collisions, floor, spawner.
    void tick(float dt);
    // Scrolls the three floor tiles in their cycle.
    void updateBackground(float dt);
    // Ripples the floor tile under p (layer coordinates); nothing when no tile holds p.
    void gridEffectAtPosition(const eng::Vec2& p);
    // Linear music-volume fade, advanced every frame until `duration` has passed.
    void fadeBackgroundMusicFrom(float from, float to, float duration);
    void updateFadeBackgroundMusic(float dt);

    // Reads the script as the floor scrolls and sends out its enemies.
    void spawnsEnemy(float dt);
    // Hits between shots, bullets, enemies, pickups and the craft, in three phases.
    void collisionDetection();
    void hitEnemiesWithShots();
    // True when a bullet destroyed the craft (the pass ends there).
    bool hitCraftWithBullets(Fighter& craft);
    void ramEnemiesWithCraft(Fighter& craft);

    // --- bombs, death and the end of a mission ---
    // The display spent a bomb: 4 s of damage to every enemy, the script held meanwhile.
    void bombTrigger();
    void bombEffect(float dt);
    void bombUpdate(float dt);
    // The craft was destroyed: a life and the weapon lost, a new craft or game over in 3 s.
    void fighterExpo();
    void fighterRespawn();
    // Script done and sky clear: the craft flies off the top and the mission ends.
    void missionCompleteFunc();
    void nextMission();
    // The overlays that end a battle (z 20 on this layer).
    // Lifts the battle layer above the display so an end overlay draws alone on top.
    void raiseAboveDisplay();
    void showGameOver();
    void showMissionComplete(bool allCompleted);
    // How the battle ended, once it has.
    enum class BattleEnd { None, GameOver, MissionComplete };

    // --- touch control: the craft is dragged by a mouse joint, never placed by the finger ---
    // First touch of the set only: sets the drag offset, starts the craft's fire, aims the joint.
    void touchesBegan(const std::vector<eng::Touch*>& touches) override;
    void touchesMoved(const std::vector<eng::Touch*>& touches) override;
    // Creates the joint when there is none (and a craft exists), then aims it at p + touchOffset.
    void addMouseJointAtPosition(const eng::Vec2& p);
    // Aims the joint at p + touchOffset; nothing without a joint.
    void moveMouseJointToPosition(const eng::Vec2& p);
    void removeMouseJoint();

    // Fills a polygon with the vertices in the order given (Box2D would take their hull).
    static void setPolygonInOrder(b2PolygonShape& shape, const b2Vec2* vertices, int count);

    // The battle's world and the nodes it draws into.
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    ClipSpriteBatchNode* laserBatchNode = nullptr;
    int enemyBulletSpeed = 0;
    int enemyJetSpeed = 0;
    int tileMapSpeed = 0;
    float spawnHoldTime = 0;  // seconds of a bomb or respawn pause still running
    b2Body* fighterBody = nullptr;
    b2MouseJoint* mouseJoint = nullptr;
    RippleLayer* floorTileA = nullptr;
    RippleLayer* floorTileB = nullptr;
    RippleLayer* floorTileC = nullptr;
    eng::MotionStreak* shipTrail = nullptr;
    LevelPaths levelPaths;
    LevelPaths levelPathsBackup;
    bool missionCompleteScheduled = false;
    float scrollPosition = 0;  // script units into the first level path
    eng::Vec2 touchOffset;
    BattleEnd battleEnd = BattleEnd::None;

private:
    int endlessPass = 0;  // passes of the endless script begun before this one
    // The music fade under way.
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float fadeFromVolume = 0;
    float fadeToVolume = 0;
    // The collision pass's sorting of the craft's shots, kept to reuse its storage.
    ShotGrid shotGrid;

    void createFloor(const char* tileImage);
    void createSprites();
    void createPhysics();
    void startSound();
    void unlockMission();
};
