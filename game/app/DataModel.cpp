#include "app/DataModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "effects/Blade.h"
#include "effects/ParticlePreset.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyPath.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/SpriteBatch.h"
#include "player/Fighter.h"
#include "player/ProjectileBase.h"
#include "player/ShotPool.h"

namespace {

DataModel* sharedModel = nullptr;

constexpr int kHighScoreRanks = 10;
constexpr size_t kSharedSpriteBatchCapacity = 29;

// A name that could climb out of its folder, or split into several.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

DataModel::DataModel() = default;

DataModel::~DataModel() {
    clearData();
    if (sharedModel == this) sharedModel = nullptr;
}

DataModel* DataModel::sharedDataModel() {
    if (!sharedModel) {
        sharedModel = new DataModel();
        sharedModel->init();
    }
    return sharedModel;
}

void DataModel::purgeSharedDataModel() {
    if (!sharedModel) return;
    DataModel* model = sharedModel;
    sharedModel = nullptr;
    model->release();
}

bool DataModel::init() {
    gameDifficulty = "easy";
    checkPointGameDifficulty = "easy";
    newGameData();
    loadData();
    return true;
}

void DataModel::newGameData() {
    gameMission = 0;
    checkPointPosition = 0;
    checkPointPathLevel = 0;
    checkPointFighterWeaponType = 0;
    checkPointFighterWeaponUpgrade = 0;
    checkPointFighterLife = 3;
    checkPointFighterBomb = 3;
    checkPointTotalScore = 0;
    fighterWeaponType = 0;
    fighterWeaponUpgrade = 0;
    fighterLife = 3;
    fighterBomb = 3;
    totalScore = 0;
}

void DataModel::loadData() {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    musicVolume = store.getFloatForKey("musicVolume", 1.0f);
    soundVolume = store.getFloatForKey("soundVolume", 0.5f);
    relativeControl = store.getBoolForKey("relativeControl", false);
    gameMission = store.getIntegerForKey("gameMission", 0);
    checkPointPathLevel = store.getIntegerForKey("checkPointPathLevel", 0);
    checkPointPosition = store.getIntegerForKey("checkPointPosition", 0);
    checkPointFighterWeaponType = store.getIntegerForKey("checkPointFighterWeaponType", 0);
    checkPointFighterWeaponUpgrade = store.getIntegerForKey("checkPointFighterWeaponUpgrade", 0);
    checkPointFighterLife = store.getIntegerForKey("checkPointFighterLife", 3);
    checkPointFighterBomb = store.getIntegerForKey("checkPointFighterBomb", 3);
    checkPointTotalScore = store.getIntegerForKey("checkPointTotalScore", 0);
    checkPointGameDifficulty = store.getStringForKey("gameDifficulty", "easy");
    repairStoredState();
}

void DataModel::saveData() {
    if (demoBattle) return;
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    store.setFloatForKey("musicVolume", musicVolume);
    store.setFloatForKey("soundVolume", soundVolume);
    store.setBoolForKey("relativeControl", relativeControl);
    store.setIntegerForKey("gameMission", gameMission);
    store.setIntegerForKey("checkPointPathLevel", checkPointPathLevel);
    store.setIntegerForKey("checkPointPosition", checkPointPosition);
    store.setIntegerForKey("checkPointFighterWeaponType", checkPointFighterWeaponType);
    store.setIntegerForKey("checkPointFighterWeaponUpgrade", checkPointFighterWeaponUpgrade);
    store.setIntegerForKey("checkPointFighterLife", checkPointFighterLife);
    store.setIntegerForKey("checkPointFighterBomb", checkPointFighterBomb);
    store.setIntegerForKey("checkPointTotalScore", checkPointTotalScore);
    store.setStringForKey("gameDifficulty", checkPointGameDifficulty);
    store.flush();
}

std::string DataModel::highScoreKey(const std::string& difficulty, int rank) {
    return difficulty + "HighScores" + std::to_string(rank);
}

std::string DataModel::continueKey(const std::string& difficulty) { return difficulty + "Continue"; }

std::string DataModel::missionResourcePath(const std::string& difficulty, const std::string& file) {
    if (!isPlainFileName(difficulty) || !isPlainFileName(file)) return "";
    return "Path/" + difficulty + "/" + file;
}

void DataModel::saveHighScores() {
    if (demoBattle) return;
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    int table[kHighScoreRanks];
    for (int rank = 1; rank <= kHighScoreRanks; ++rank)
        table[rank - 1] = store.getIntegerForKey(highScoreKey(gameDifficulty, rank), 0);
    // An equal score goes below the one already there; 0 never enters.
    int at = 0;
    while (at < kHighScoreRanks && totalScore <= table[at]) ++at;
    if (at < kHighScoreRanks) {
        for (int i = kHighScoreRanks - 1; i > at; --i) table[i] = table[i - 1];
        table[at] = totalScore;
        for (int rank = at + 1; rank <= kHighScoreRanks; ++rank)
            store.setIntegerForKey(highScoreKey(gameDifficulty, rank), table[rank - 1]);
    }
    store.flush();
}

// Emptied through a local so that an object removing itself while it goes finds an empty list.
template <typename Container>
static void emptyOut(Container& c) {
    Container dying;
    dying.swap(c);
    dying.clear();
}

void DataModel::clearData() {
    emptyOut(enemyProjectileArray);
    emptyOut(projectileArray);
    ShotPool::clear();
    effects::clearPresetPools();
    Blade::clearKept();
    emptyOut(enemyArray);
    emptyOut(particleBatches);
    emptyOut(spriteBatches);
    emptyOut(preloadPaths);
    particleBatchNode = nullptr;
    particleBatchNode2 = nullptr;
    fighter = nullptr;
    gameHUDLayer = nullptr;
    gameLayer = nullptr;
}

void DataModel::setFighterLife(int n) {
    fighterLife = std::clamp(n, 0, kMaxLives);
    n = fighterLife;
    if (gameHUDLayer) gameHUDLayer->updateLife(n);
}

void DataModel::setFighterBomb(int n) {
    fighterBomb = std::clamp(n, 0, kMaxBombs);
    n = fighterBomb;
    if (gameHUDLayer) gameHUDLayer->updateBomb(n);
}

void DataModel::addToTotalScore(int points) {
    const long long sum = static_cast<long long>(totalScore) + points;
    setTotalScore(static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX))));
}

void DataModel::setTotalScore(int n) {
    totalScore = std::max(n, 0);
    n = totalScore;
    if (gameHUDLayer) gameHUDLayer->updateScore(n);
}

eng::ParticleBatch* DataModel::sharedParticleBatch(const char* file, int capacity, eng::Node* parent, int z) {
    const std::string key = file ? file : "";
    auto it = particleBatches.find(key);
    if (it != particleBatches.end()) return it->second.get();
    eng::ParticleBatch* batch = eng::ParticleBatch::create(key, capacity > 0 ? static_cast<unsigned>(capacity) : 0u);
    if (!batch) return nullptr;
    if (parent) parent->addChild(batch, z);
    particleBatches[key] = batch;
    return batch;
}

eng::SpriteBatch* DataModel::sharedSpriteBatch(const char* file, eng::Node* parent, int z) {
    auto it = spriteBatches.find(std::string_view(file ? file : ""));
    if (it != spriteBatches.end()) return it->second.get();
    const std::string key = file ? file : "";
    eng::SpriteBatch* batch = eng::SpriteBatch::create(key, kSharedSpriteBatchCapacity);
    if (!batch) return nullptr;
    if (parent) parent->addChild(batch, z);
    spriteBatches[key] = batch;
    return batch;
}

void DataModel::preloadEnemyPath(const char* name) {
    const std::string key = name ? name : "";
    if (preloadPaths.count(key)) return;
    const float windowHeight = eng::SceneManager::instance().getWinSize().height;
    const std::string resource = missionResourcePath(gameDifficulty, key);
    std::vector<char> data;
    if (!resource.empty()) data = eng::FileUtils::instance().getFileData(resource);
    preloadPaths[key] = EnemyPath::createFromData(data.data(), data.size(), windowHeight);
}

EnemyPath* DataModel::getEnemyPath(const char* name) const {
    auto it = preloadPaths.find(name ? name : "");
    return it == preloadPaths.end() ? nullptr : it->second.get();
}

namespace {

bool isKnownDifficulty(const std::string& name) {
    return name == "easy" || name == "normal" || name == "hard" || name == "infinity";
}

constexpr int kCampaignMissions = 6;
constexpr int kLevelScriptsPerMission = 5;  // "m0" to "m4"
constexpr int kCheckPointStep = 3000;

float volumeInRange(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }

}  // namespace

void DataModel::dropCheckPointPosition() {
    checkPointPathLevel = 0;
    checkPointPosition = 0;
}

void DataModel::repairStoredState() {
    musicVolume = volumeInRange(musicVolume, 1.0f);
    soundVolume = volumeInRange(soundVolume, 0.5f);
    const bool endless = checkPointGameDifficulty == "infinity";
    const int lastMission = endless ? 0 : kCampaignMissions;
    if (!isKnownDifficulty(checkPointGameDifficulty) || gameMission < 0 || gameMission > lastMission) {
        // Not a mission this game has: nothing to continue.
        const std::string difficulty = isKnownDifficulty(checkPointGameDifficulty) ? checkPointGameDifficulty : "easy";
        const float music = musicVolume, sound = soundVolume;
        const bool relative = relativeControl;
        newGameData();
        checkPointGameDifficulty = difficulty;
        musicVolume = music;
        soundVolume = sound;
        relativeControl = relative;
        return;
    }
    checkPointFighterLife = std::clamp(checkPointFighterLife, 1, kMaxLives);
    checkPointFighterBomb = std::clamp(checkPointFighterBomb, 0, kMaxBombs);
    checkPointTotalScore = std::max(checkPointTotalScore, 0);
    checkPointFighterWeaponType = std::clamp(checkPointFighterWeaponType, int{noWeapon}, int{homingWeapon});
    checkPointFighterWeaponUpgrade = std::clamp(checkPointFighterWeaponUpgrade, 0, kMaxWeaponUpgrade);
    if (checkPointPathLevel < 0 || checkPointPathLevel >= kLevelScriptsPerMission || checkPointPosition < 0) {
        dropCheckPointPosition();
        return;
    }
    // Check points lie on whole steps of the script.
    checkPointPosition -= checkPointPosition % kCheckPointStep;
}

void DataModel::setGameLayer(GameScene* layer) { gameLayer = layer; }
void DataModel::setGameHUDLayer(GameHUD* hud) { gameHUDLayer = hud; }
void DataModel::setFighter(Fighter* f) { fighter = f; }
void DataModel::setProjectileArray(const ProjectileArray& a) { if (&a != &projectileArray) projectileArray = a; }
void DataModel::setEnemyArray(const EnemyArray& a) { if (&a != &enemyArray) enemyArray = a; }
void DataModel::setEnemyProjectileArray(const ProjectileArray& a) {
    if (&a != &enemyProjectileArray) enemyProjectileArray = a;
}
void DataModel::setParticleBatchNode(eng::ParticleBatch* b) { particleBatchNode = b; }
void DataModel::setParticleBatchNode2(eng::ParticleBatch* b) { particleBatchNode2 = b; }
void DataModel::setParticleBatches(const ParticleBatches& d) { if (&d != &particleBatches) particleBatches = d; }
void DataModel::setSpriteBatches(const SpriteBatches& d) { if (&d != &spriteBatches) spriteBatches = d; }
void DataModel::setPreloadPaths(const PathCache& d) { if (&d != &preloadPaths) preloadPaths = d; }
