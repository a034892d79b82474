// The spawner: reads the level script as the floor scrolls, sends out its enemies, takes the
// check points, chains the level paths, restarts the endless mode faster and, when the
// script is spent and the sky is clear, schedules the end of the mission.
#include <algorithm>
#include <map>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/EndlessPass.h"
#include "battle/GameScene.h"
#include "events/BattleLog.h"
#include "enemies/bosses/ET_BOSS1.h"
#include "enemies/bosses/ET_BOSS2_BODY.h"
#include "enemies/bosses/ET_BOSS2_HEAD.h"
#include "enemies/bosses/ET_BOSS2_TAIL.h"
#include "enemies/bosses/ET_BOSS3.h"
#include "enemies/bosses/ET_BOSS4.h"
#include "enemies/bosses/ET_BOSS5.h"
#include "enemies/bosses/ET_BOSS5_TURRET.h"
#include "enemies/bosses/ET_BOSS6_CORE.h"
#include "enemies/bosses/ET_BOSS6_SIDE.h"
#include "enemies/midbosses/ET_BATTLESHIP.h"
#include "enemies/midbosses/ET_MID_BOSS.h"
#include "enemies/midbosses/ET_MID_BOSS2.h"
#include "enemies/ground/ET_OBJECT.h"
#include "enemies/ground/ET_TANK.h"
#include "enemies/ground/ET_TURRET.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyPath.h"
#include "enemies/jets/ET_JET.h"
#include "enemies/jets/ET_JET_01.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "battle/BattleWarmUp.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/ProjectileBase.h"
#include "player/ShotPool.h"

namespace {

constexpr float kMissionCompleteDelay = 3.0f;
constexpr double kEndlessAirSpeedUp = 1.3;  // bullets and jets, per pass
constexpr double kEndlessFloorSpeedUp = 1.1;
// Where the endless mode stops speeding up: past these a bullet crosses the screen in under a
// second and the floor blurs. A mission that starts faster keeps its own speed.
constexpr int kEndlessBulletSpeedCeiling = 1000;
constexpr int kEndlessJetSpeedCeiling = 600;
constexpr int kEndlessFloorSpeedCeiling = 200;
constexpr const char* kMissionExitKey = "completeMission";

// Sends out the enemy of one entry; `variant` is the row's extra argument of its class.
using SpawnMaker = void (*)(const ScriptEntry& entry, int variant);

void spawnSquadron(const ScriptEntry& entry, int) {
    EnemyAircraft::create(entry.getAttribute("e_type").c_str(), entry.attribute, nullptr);
}

// One row of the dispatch: the entry's name, its "e_type" (null: any other) and the maker.
// A row without a maker still spends the entry: two boss types never make anything.
struct SpawnRule {
    const char* name;
    const char* type;
    int variant;
    SpawnMaker make;
    size_t size;  // of the enemy it makes (for a squadron: of the squadron node)
    // The parts made with it (a snake's segments, a core's pods): bytes of one and how many.
    struct Part {
        size_t size = 0;
        int count = 0;
    } parts[2];
    // Spinning bullets the kind has out at once at its busiest, beyond what every battle keeps.
    size_t spinningBullets = 0;
    // Keeps ready at load what the kind makes at its arrival besides its parts.
    void (*prepare)() = nullptr;
};

// The last boss's rings of eight: about 400 in flight at once.
constexpr size_t kLastBossRings = 448;
// The fourth mission's boss on the hard campaign: its spirals outlast the bullets every battle keeps.
constexpr size_t kLongBossSpirals = 256;

const SpawnRule kSpawnRules[] = {
    {"jet_att", nullptr, 0, spawnSquadron, sizeof(ET_JET), {}},
    {"obj_att", nullptr, 0, ET_OBJECT::spawnFromScript, sizeof(ET_OBJECT), {{}, {}}},
    {"trt_att", "ET_TURRET_SMALL", 0, ET_TURRET::spawnFromScript, sizeof(ET_TURRET), {{}, {}}},
    {"trt_att", "ET_TURRET_MID", 0, ET_TURRET::spawnFromScript, sizeof(ET_TURRET), {{}, {}}},
    {"trt_att", "ET_TURRET_TANK_SMOKE", 0, ET_TURRET::spawnFromScript, sizeof(ET_TURRET), {{}, {}}},
    {"trt_att", "ET_TURRET_TINY", 1, ET_TURRET::spawnFromScript, sizeof(ET_TURRET), {{}, {}}},
    {"trt_att", "ET_TURRET_SNOW", 1, ET_TURRET::spawnFromScript, sizeof(ET_TURRET), {{}, {}}},
    {"trt_att", nullptr, 2, ET_TURRET::spawnFromScript, sizeof(ET_TURRET), {{}, {}}},
    {"combo_att", "ET_TANK_SNOW", 0, ET_TANK::spawnFromScript, sizeof(ET_TANK), {{}, {}}},
    {"combo_att", "ET_TANK_TINY", 1, ET_TANK::spawnFromScript, sizeof(ET_TANK), {{}, {}}},
    {"combo_att", "ET_TANK_NORMAL", 2, ET_TANK::spawnFromScript, sizeof(ET_TANK), {{}, {}}},
    {"combo_att", "ET_FIGHTER_MID_BOSS", 0, ET_MID_BOSS::spawnFromScript, sizeof(ET_MID_BOSS), {{}, {}}},
    {"combo_att", "ET_SNOWFIGHTER_MID_BOSS", 0, ET_MID_BOSS::spawnFromScript, sizeof(ET_MID_BOSS), {{}, {}}},
    {"combo_att", "ET_MID_BOSS_02", 1, ET_MID_BOSS::spawnFromScript, sizeof(ET_MID_BOSS), {{}, {}}},
    {"combo_att", "ET_MID_BOSS_03", 0, ET_MID_BOSS2::spawnFromScript, sizeof(ET_MID_BOSS2), {{}, {}}},
    {"combo_att", "ET_SNOW_BOSS_03", 0, ET_MID_BOSS2::spawnFromScript, sizeof(ET_MID_BOSS2), {{}, {}}},
    {"combo_att", "ET_MID_BOSS_06", 1, ET_MID_BOSS2::spawnFromScript, sizeof(ET_MID_BOSS2), {{}, {}}},
    {"combo_att", "ET_TINY_BATTLESHIP", 0, ET_BATTLESHIP::spawnFromScript, sizeof(ET_BATTLESHIP), {{}, {}}},
    {"combo_att", "ET_SMALL_BATTLESHIP", 0, ET_BATTLESHIP::spawnFromScript, sizeof(ET_BATTLESHIP), {{}, {}}},
    {"combo_att", "ET_BATTLESHIP_STANDARD", 1, ET_BATTLESHIP::spawnFromScript, sizeof(ET_BATTLESHIP), {{}, {}}},
    {"combo_att", "ET_SUBMARINE_STANDARD", 1, ET_BATTLESHIP::spawnFromScript, sizeof(ET_BATTLESHIP), {{}, {}}},
    {"combo_att", "ET_BATTLE_TANK_BOSS", 0, ET_BOSS1::spawnFromScript, sizeof(ET_BOSS1), {{}, {}}},
    {"combo_att", "ET_BATTLESHIP_BOSS", 0, nullptr, 0, {}},  // makes nothing
    {"combo_att",
     "ET_FIGHTER_BOSS",
     0,
     ET_BOSS2_HEAD::spawnFromScript,
     sizeof(ET_BOSS2_HEAD),
     {{sizeof(ET_BOSS2_BODY), 5}, {sizeof(ET_BOSS2_TAIL), 1}},
     0,
     ET_BOSS2_HEAD::prepareSegmentTrails},
    {"combo_att", "ET_AIRCRAFT_BOSS", 0, ET_BOSS3::spawnFromScript, sizeof(ET_BOSS3), {{}, {}}},
    {"combo_att", "ET_BOSS_05", 0, ET_BOSS4::spawnFromScript, sizeof(ET_BOSS4), {{}, {}}, kLongBossSpirals},
    {"combo_att", "ET_BIGBATTLESHIP_BOSS", 0, nullptr, 0, {}},  // makes nothing
    {"combo_att",
     "ET_FIGHTER_BOSS_LV7",
     0,
     ET_BOSS5::spawnFromScript,
     sizeof(ET_BOSS5),
     {{sizeof(ET_BOSS5_TURRET), 1}, {}},
     0,
     ET_BOSS5::prepareForBattle},
    {"combo_att",
     "ET_FIGHTER_BOSS_LV8",
     0,
     ET_BOSS6_CORE::spawnFromScript,
     sizeof(ET_BOSS6_CORE),
     {{sizeof(ET_BOSS6_SIDE), 4}, {}},
     kLastBossRings,
     ET_BOSS6_CORE::prepareForBattle},
};

// What a boss shows only once it arrives: read with the mission, so its arrival reads no file.
struct BossPictures {
    const char* type;
    const char* pictures[3];
};

const BossPictures kBossPictures[] = {
    {"ET_BATTLE_TANK_BOSS", {ET_BOSS1::kImage}},
    {"ET_FIGHTER_BOSS", {ET_BOSS2_HEAD::kImage, ET_BOSS2_BODY::kImage, ET_BOSS2_TAIL::kImage}},
    {"ET_AIRCRAFT_BOSS", {ET_BOSS3::kImage}},
    {"ET_BOSS_05", {ET_BOSS4::kImage}},
    {"ET_FIGHTER_BOSS_LV7", {ET_BOSS5::kImage}},
    {"ET_FIGHTER_BOSS_LV8", {ET_BOSS6_CORE::kImage, ET_BOSS6_SIDE::kImage}},
};

void readBossPictures(const std::string& type) {
    for (const BossPictures& boss : kBossPictures) {
        if (type != boss.type) continue;
        for (const char* picture : boss.pictures)
            if (picture) eng::TextureCache::instance().addImage(eng::Sprite::keptPictureName(picture));
    }
}

// The first row for the entry's name and type; null for an entry of no known name.
const SpawnRule* findSpawnRule(const ScriptEntry& entry) {
    const std::string& type = entry.getAttribute("e_type");
    for (const SpawnRule& rule : kSpawnRules)
        if (entry.name == rule.name && (!rule.type || type == rule.type)) return &rule;
    return nullptr;
}

void noteEntry(const ScriptEntry& entry) {
    BattleLog& log = BattleLog::instance();
    if (!log.isOpen()) return;
    const std::string& type = entry.getAttribute("e_type");
    // Boss and mid-boss entries are marked, so a run can time their fights.
    const char* role = BattleLog::roleOfKind(type.c_str());
    log.note("spawn", "entry=%s kind=%s x=%g y=%g%s%s", entry.name.c_str(), type.c_str(), entry.getFloat("pos_x"),
             entry.getFloat("pos_y"), *role ? " role=" : "", role);
    if (*role) log.note(*role == 'b' ? "boss_appear" : "midboss_appear", "kind=%s", type.c_str());
}

void dispatchEntry(const ScriptEntry& entry) {
    noteEntry(entry);
    const SpawnRule* rule = findSpawnRule(entry);
    if (rule && rule->make) rule->make(entry, rule->variant);
}

// Enemies of one kind alive at once, at most, that the load keeps memory ready for.
constexpr int kMostOfOneKind = 24;

}  // namespace

namespace {
// The common bullet flies until it leaves the screen: the slower a mission's bullets, the more
// are out at once (up to 380 at the slowest normal mission's speed of 126).
constexpr double kCommonBulletsTimesSpeed = 52000;

// At least `wanted` bullets of kind T kept ready.
template <class Bullet>
void keepBulletsReady(size_t wanted) {
    const size_t kept = ShotPool::kept<Bullet>();
    if (wanted <= kept) return;
    const size_t more = wanted - kept;
    ShotPool::reserve<Bullet>(more);
    // Their flights took blocks the enemies' paths were to use.
    for (size_t bytes : {sizeof(eng::MoveTo), sizeof(eng::CallFunc), sizeof(eng::Sequence)})
        eng::recycled_blocks::reserve(bytes, more);
    eng::recycled_blocks::reserve(2 * sizeof(eng::RefPtr<eng::FiniteTimeAction>), 2 * more);  // its two step lists
}
}  // namespace

void prepareEnemiesOfScript(const LevelPaths& paths, int enemyBulletSpeed) {
    constexpr size_t kSquadronsAtOnce = 12;
    constexpr size_t kJetsAtOnce = 128;
    const ScriptAttributes* largestSquadron = nullptr;
    size_t longestSquadronText = 0;
    size_t spinningBullets = 0;
    std::map<size_t, int> wanted;  // bytes of one enemy -> how many to keep ready
    auto want = [&wanted](size_t size, int count) {
        if (size == 0 || count <= 0) return;
        int& n = wanted[size];
        n = std::min(kMostOfOneKind, n + count);
    };
    for (const LevelPath& path : paths) {
        for (const eng::RefPtr<ScriptEntry>& entry : path) {
            const SpawnRule* rule = findSpawnRule(*entry);
            if (!rule || !rule->make) continue;
            want(rule->size, 1);
            readBossPictures(entry->getAttribute("e_type"));
            spinningBullets = std::max(spinningBullets, rule->spinningBullets);
            for (const SpawnRule::Part& part : rule->parts) want(part.size, part.count);
            if (rule->prepare) rule->prepare();
            if (rule->make == spawnSquadron && (!largestSquadron || entry->attribute.size() > largestSquadron->size()))
                largestSquadron = &entry->attribute;
            if (rule->make == spawnSquadron) {
                want(ET_JET::sizeOfJetKind(entry->getAttribute("e_type")), scriptInt(entry->getAttribute("num")));
                for (const auto& [key, value] : entry->attribute)
                    longestSquadronText = std::max({longestSquadronText, key.size(), value.size()});
            }
        }
    }
    for (const auto& [size, count] : wanted) eng::recycled_blocks::reserve(size, static_cast<size_t>(count));
    keepBulletsReady<EnemyProjectile3>(spinningBullets);
    if (enemyBulletSpeed > 0)
        keepBulletsReady<EnemyProjectile2>(static_cast<size_t>(kCommonBulletsTimesSpeed / enemyBulletSpeed));
    if (largestSquadron) ET_JET::prepareEntryCopies(*largestSquadron, kSquadronsAtOnce, longestSquadronText);
    size_t longestPath = 0;
    for (const auto& [name, path] : BattleRoster::current().paths())
        if (path) longestPath = std::max(longestPath, path->count());
    EnemyAircraft::preparePathFlights(longestPath);
    ET_JET_01::prepareJets(kJetsAtOnce);
}

namespace {

int spedUp(int speed, double factor, int ceiling) {
    const int grown = saturatingInt(static_cast<double>(speed) * factor);
    return std::min(grown, std::max(speed, ceiling));
}

}  // namespace

void GameScene::spawnsEnemy(float dt) {
    if (spawnHoldTime_ > 0) return;
    DataModel* model = DataModel::sharedDataModel();
    const bool endless = model->getGameDifficulty() == "infinity";

    // The campaigns take check points on the way; the endless mode has none.
    if (script_.advance(static_cast<float>(tileMapSpeed_) * dt, !endless, *model, dispatchEntry)) return;

    if (endless) {
        script_.refillEndless();
        scrollToCheckPointPosition();
        BattleLog::instance().note("endless_pass", "bullet_speed=%d jet_speed=%d", enemyBulletSpeed_, enemyJetSpeed_);
        enemyBulletSpeed_ = spedUp(enemyBulletSpeed_, kEndlessAirSpeedUp, kEndlessBulletSpeedCeiling);
        enemyJetSpeed_ = spedUp(enemyJetSpeed_, kEndlessAirSpeedUp, kEndlessJetSpeedCeiling);
        tileMapSpeed_ = spedUp(tileMapSpeed_, kEndlessFloorSpeedUp, kEndlessFloorSpeedCeiling);
        return;
    }

    if (craftBody_ && BattleRoster::current().enemies().empty() && !missionCompleteScheduled_) {
        missionCompleteScheduled_ = true;
        auto& bullets = BattleRoster::current().enemyShots();
        for (size_t i = bullets.size(); i-- > 0;) {
            if (i < bullets.size()) bullets[i]->removeProjectileAnimated(false);
        }
        scheduleOnce([this](float) { completeMission(); }, kMissionExitKey, kMissionCompleteDelay);
    }
}
