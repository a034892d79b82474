// The spawner: reads the level script as the floor scrolls, sends out its enemies, takes the
// check points, chains the level paths, restarts the endless mode faster and, when the
// script is spent and the sky is clear, schedules the end of the mission.
#include <cstring>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "enemies/EnemyAircraft.h"
#include "player/ProjectileBase.h"

// Enemy kinds still to be built join the table as their headers arrive.
#if __has_include("enemies/ET_OBJECT.h")
#include "enemies/ET_OBJECT.h"
#define ZV_HAVE_OBJECT 1
#endif
#if __has_include("enemies/ET_TURRET.h")
#include "enemies/ET_TURRET.h"
#define ZV_HAVE_TURRET 1
#endif
#if __has_include("enemies/ET_TANK.h")
#include "enemies/ET_TANK.h"
#define ZV_HAVE_TANK 1
#endif
#if __has_include("enemies/ET_MID_BOSS.h")
#include "enemies/ET_MID_BOSS.h"
#define ZV_HAVE_MID_BOSS 1
#endif
#if __has_include("enemies/ET_MID_BOSS2.h")
#include "enemies/ET_MID_BOSS2.h"
#define ZV_HAVE_MID_BOSS2 1
#endif
#if __has_include("enemies/ET_BATTLESHIP.h")
#include "enemies/ET_BATTLESHIP.h"
#define ZV_HAVE_BATTLESHIP 1
#endif
#if __has_include("enemies/ET_BOSS1.h")
#include "enemies/ET_BOSS1.h"
#define ZV_HAVE_BOSS1 1
#endif
#if __has_include("enemies/ET_BOSS2_HEAD.h")
#include "enemies/ET_BOSS2_HEAD.h"
#define ZV_HAVE_BOSS2 1
#endif
#if __has_include("enemies/ET_BOSS3.h")
#include "enemies/ET_BOSS3.h"
#define ZV_HAVE_BOSS3 1
#endif
#if __has_include("enemies/ET_BOSS4.h")
#include "enemies/ET_BOSS4.h"
#define ZV_HAVE_BOSS4 1
#endif
#if __has_include("enemies/ET_BOSS5.h")
#include "enemies/ET_BOSS5.h"
#define ZV_HAVE_BOSS5 1
#endif
#if __has_include("enemies/ET_BOSS6_CORE.h")
#include "enemies/ET_BOSS6_CORE.h"
#define ZV_HAVE_BOSS6 1
#endif

namespace {

constexpr int kCheckPointSpacing = 3000;
constexpr float kMissionCompleteDelay = 3.0f;
constexpr double kEndlessAirSpeedUp = 1.3;   // bullets and jets, per pass
constexpr double kEndlessFloorSpeedUp = 1.1;
constexpr const char* kMissionCompleteKey = "missionCompleteFunc";

enum class Composite {
    None, Tank, MidBoss, MidBoss2, Battleship, Boss1, Boss2Head, Boss3, Boss4, Boss5, Boss6Core,
};

struct CompositeKind {
    const char* type;
    Composite kind;
    int variant;
};

const CompositeKind kCompositeKinds[] = {
    {"ET_TANK_SNOW", Composite::Tank, 0},
    {"ET_TANK_TINY", Composite::Tank, 1},
    {"ET_TANK_NORMAL", Composite::Tank, 2},
    {"ET_FIGHTER_MID_BOSS", Composite::MidBoss, 0},
    {"ET_SNOWFIGHTER_MID_BOSS", Composite::MidBoss, 0},
    {"ET_MID_BOSS_02", Composite::MidBoss, 1},
    {"ET_MID_BOSS_03", Composite::MidBoss2, 0},
    {"ET_SNOW_BOSS_03", Composite::MidBoss2, 0},
    {"ET_MID_BOSS_06", Composite::MidBoss2, 1},
    {"ET_TINY_BATTLESHIP", Composite::Battleship, 0},
    {"ET_SMALL_BATTLESHIP", Composite::Battleship, 0},
    {"ET_BATTLESHIP_STANDARD", Composite::Battleship, 1},
    {"ET_SUBMARINE_STANDARD", Composite::Battleship, 1},
    {"ET_BATTLE_TANK_BOSS", Composite::Boss1, 0},
    {"ET_BATTLESHIP_BOSS", Composite::None, 0},
    {"ET_FIGHTER_BOSS", Composite::Boss2Head, 0},
    {"ET_AIRCRAFT_BOSS", Composite::Boss3, 0},
    {"ET_BOSS_05", Composite::Boss4, 0},
    {"ET_BIGBATTLESHIP_BOSS", Composite::None, 0},
    {"ET_FIGHTER_BOSS_LV7", Composite::Boss5, 0},
    {"ET_FIGHTER_BOSS_LV8", Composite::Boss6Core, 0},
};

// Turret variant of a "trt_att" type: 0 small and mid, 1 tiny and snow, 2 any other.
int turretVariant(const std::string& type) {
    if (type == "ET_TURRET_SMALL" || type == "ET_TURRET_MID" || type == "ET_TURRET_TANK_SMOKE") return 0;
    if (type == "ET_TURRET_TINY" || type == "ET_TURRET_SNOW") return 1;
    return 2;
}

void spawnComposite(const ScriptEntry& entry) {
    const std::string& type = entry.getAttribute("e_type");
    const CompositeKind* found = nullptr;
    for (const CompositeKind& k : kCompositeKinds)
        if (type == k.type) found = &k;
    if (!found) return;
    const ScriptAttributes& attributes = entry.attribute;
    const int hp = entry.sumOfChild("hp");
    const int score = entry.sumOfChild("score");
    const int variant = found->variant;
    (void)attributes;
    (void)hp;
    (void)score;
    (void)variant;
    switch (found->kind) {
#ifdef ZV_HAVE_TANK
    case Composite::Tank: ET_TANK::enemyAircraftWithInfo(attributes, variant, hp, score); break;
#endif
#ifdef ZV_HAVE_MID_BOSS
    case Composite::MidBoss: ET_MID_BOSS::enemyAircraftWithInfo(attributes, variant, hp, score); break;
#endif
#ifdef ZV_HAVE_MID_BOSS2
    case Composite::MidBoss2: ET_MID_BOSS2::enemyAircraftWithInfo(attributes, variant, hp, score); break;
#endif
#ifdef ZV_HAVE_BATTLESHIP
    case Composite::Battleship: ET_BATTLESHIP::enemyAircraftWithInfo(attributes, variant, hp, score); break;
#endif
#ifdef ZV_HAVE_BOSS1
    case Composite::Boss1: ET_BOSS1::enemyAircraftWithInfo(attributes, hp, score); break;
#endif
#ifdef ZV_HAVE_BOSS2
    case Composite::Boss2Head: ET_BOSS2_HEAD::enemyAircraftWithInfo(hp, score); break;
#endif
#ifdef ZV_HAVE_BOSS3
    case Composite::Boss3: ET_BOSS3::enemyAircraftWithInfo(attributes, hp, score); break;
#endif
#ifdef ZV_HAVE_BOSS4
    case Composite::Boss4: ET_BOSS4::enemyAircraftWithInfo(attributes, hp, score); break;
#endif
#ifdef ZV_HAVE_BOSS5
    case Composite::Boss5: ET_BOSS5::enemyAircraftWithInfo(attributes, hp, score); break;
#endif
#ifdef ZV_HAVE_BOSS6
    case Composite::Boss6Core: ET_BOSS6_CORE::enemyAircraftWithInfo(attributes, hp, score); break;
#endif
    default: break;  // not built yet, or a kind that makes nothing
    }
}

// Sends out the enemy of one entry; an entry of no known kind makes nothing.
void dispatchEntry(const ScriptEntry& entry) {
    if (entry.name == "jet_att") {
        EnemyAircraft::create(entry.getAttribute("e_type").c_str(), entry.attribute, nullptr);
    } else if (entry.name == "obj_att") {
#ifdef ZV_HAVE_OBJECT
        ET_OBJECT::enemyAircraftWithInfo(entry.attribute);
#endif
    } else if (entry.name == "trt_att") {
        const int variant = turretVariant(entry.getAttribute("e_type"));
        (void)variant;
#ifdef ZV_HAVE_TURRET
        ET_TURRET::enemyAircraftWithInfo(entry.attribute, variant);
#endif
    } else if (entry.name == "combo_att") {
        spawnComposite(entry);
    }
}

void takeCheckPointSnapshot(DataModel* model) {
    model->checkPointFighterBomb = model->fighterBomb;
    model->checkPointFighterLife = model->fighterLife;
    model->checkPointFighterWeaponType = model->fighterWeaponType;
    model->checkPointFighterWeaponUpgrade = model->fighterWeaponUpgrade;
    model->checkPointTotalScore = model->totalScore;
    model->setCheckPointGameDifficulty(model->gameDifficulty);
}

int spedUp(int speed, double factor) { return saturatingInt(static_cast<double>(speed) * factor); }

}  // namespace

void GameScene::spawnsEnemy(float dt) {
    if (spawnHoldTime > 0) return;
    DataModel* model = DataModel::sharedDataModel();
    const bool endless = model->gameDifficulty == "infinity";

    const float advance = static_cast<float>(tileMapSpeed) * dt;
    scrollPosition = static_cast<float>(static_cast<double>(scrollPosition) + static_cast<double>(advance) * 0.5);

    if (!levelPaths.empty()) {
        if (!endless && scrollPosition - static_cast<float>(model->checkPointPosition) >= kCheckPointSpacing) {
            model->checkPointPosition += kCheckPointSpacing;
            takeCheckPointSnapshot(model);
        }
        LevelPath& path = levelPaths.front();
        if (path.empty()) return;  // an empty level path holds the script here for good
        eng::RefPtr<ScriptEntry> entry = path.front();
        if (entry->getFloat("pos_y") > scrollPosition) return;
        path.pop_front();
        dispatchEntry(*entry);
        if (!path.empty()) return;  // at most one entry starts per frame

        scrollPosition = 0;
        levelPaths.pop_front();
        if (!endless) {
            if (!levelPaths.empty()) {
                model->checkPointPosition = 0;
                model->checkPointPathLevel += 1;
            }
            takeCheckPointSnapshot(model);
        }
        return;
    }

    if (endless) {
        for (const LevelPath& path : levelPathsBackup) levelPaths.push_back(path);
        scrollPosition = 0;
        scrollToCheckPointPosition();
        enemyBulletSpeed = spedUp(enemyBulletSpeed, kEndlessAirSpeedUp);
        enemyJetSpeed = spedUp(enemyJetSpeed, kEndlessAirSpeedUp);
        tileMapSpeed = spedUp(tileMapSpeed, kEndlessFloorSpeedUp);
        return;
    }

    if (fighterBody && model->getEnemyArray().empty() && !missionCompleteScheduled) {
        missionCompleteScheduled = true;
        auto& bullets = model->getEnemyProjectileArray();
        for (size_t i = bullets.size(); i-- > 0;) {
            if (i < bullets.size()) bullets[i]->removeProjectileAnimated(false);
        }
        scheduleOnce([this](float) { missionCompleteFunc(); }, kMissionCompleteKey, kMissionCompleteDelay);
    }
}
