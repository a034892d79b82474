/*
 * Keeps the player's running counters, settings and check point, and moves them between memory and
 * the key-value store. The shared model is built on first use: init sets the defaults, loads
 * stored values over them and repairs those out of range. During play the setters limit a counter
 * before passing it on for display. Saving and high scores do nothing during a demo battle, so
 * stored progress stays as it was.
 */
#include "app/DataModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/platform/KeyValueStore.h"

namespace {

DataModel* sharedModel = nullptr;

constexpr int kHighScoreRanks = 10;

// A name that could climb out of its folder, or split into several.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given because the set itself contains a zero byte, which would otherwise end
    // the string early and drop out of the search.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

DataModel::DataModel() = default;

DataModel::~DataModel() {
    clearData();
    // Compares first, because destroying some other model must not unhook the shared one.
    if (sharedModel == this) sharedModel = nullptr;
}

DataModel* DataModel::sharedDataModel() {
    if (!sharedModel) {
        // The pointer is set before init runs, so a request for the shared model from within init
        // would find this one and not build a second.
        sharedModel = new DataModel();
        sharedModel->init();
    }
    return sharedModel;
}

void DataModel::purgeSharedDataModel() {
    if (!sharedModel) return;
    DataModel* model = sharedModel;
    // Cleared before the release, which may destroy the model; the next request then builds a new
    // one.
    sharedModel = nullptr;
    model->release();
}

bool DataModel::init() {
    gameDifficulty_ = "easy";
    checkPointGameDifficulty_ = "easy";
    // Must come before loadData, which fills only the settings, the mission and the check point.
    // The running lives, bombs, weapon and score get their start values here.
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
    fighterLife_ = 3;
    fighterBomb_ = 3;
    totalScore_ = 0;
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
    // The stored difficulty belongs to the check point; gameDifficulty_ is not loaded and keeps
    // its value.
    checkPointGameDifficulty_ = store.getStringForKey("gameDifficulty", "easy");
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
    store.setStringForKey("gameDifficulty", checkPointGameDifficulty_);
    store.flush();
}

std::string DataModel::highScoreKey(const std::string& difficulty, int rank) {
    // Ranks count from 1, so "easy" and 1 give "easyHighScores1". Stored tables are found by this
    // exact form.
    return difficulty + "HighScores" + std::to_string(rank);
}

std::string DataModel::continueKey(const std::string& difficulty) { return difficulty + "Continue"; }

std::string DataModel::missionResourcePath(const std::string& difficulty, const std::string& file) {
    // A refused name gives an empty path, so callers must expect one.
    if (!isPlainFileName(difficulty) || !isPlainFileName(file)) return "";
    return "Path/" + difficulty + "/" + file;
}

void DataModel::saveHighScores() {
    if (demoBattle) return;
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    int table[kHighScoreRanks];
    for (int rank = 1; rank <= kHighScoreRanks; ++rank)
        table[rank - 1] = store.getIntegerForKey(highScoreKey(gameDifficulty_, rank), 0);
    // An equal score goes below the one already there; 0 never enters.
    int at = 0;
    while (at < kHighScoreRanks && totalScore_ <= table[at]) ++at;
    // With 900, 500, 500, 0 at the top and a score of 500, at stops at 3 and the score takes rank
    // 4. A score below or equal to all ten entries leaves at at 10 and nothing is written.
    if (at < kHighScoreRanks) {
        // Shifts from the bottom up so that no entry is overwritten before it is copied; the last
        // one drops out.
        for (int i = kHighScoreRanks - 1; i > at; --i) table[i] = table[i - 1];
        table[at] = totalScore_;
        for (int rank = at + 1; rank <= kHighScoreRanks; ++rank)
            store.setIntegerForKey(highScoreKey(gameDifficulty_, rank), table[rank - 1]);
    }
    store.flush();
}

void DataModel::setFighterLife(int n) {
    fighterLife_ = std::clamp(n, 0, kMaxLives);
    // The display gets the limited value, not the one passed in: -1 shows as 0.
    n = fighterLife_;
    showLife(n);
}

void DataModel::setFighterBomb(int n) {
    fighterBomb_ = std::clamp(n, 0, kMaxBombs);
    n = fighterBomb_;
    showBomb(n);
}

void DataModel::addToTotalScore(int points) {
    // Added in a wider type because a score near INT_MAX plus points would overflow int. The
    // result stops at INT_MAX, and negative points cannot take it below 0.
    const long long sum = static_cast<long long>(totalScore_) + points;
    setTotalScore(static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX))));
}

void DataModel::restoreCounters(int life, int bomb, int score) {
    // Sets the fields directly, without limits or display calls, so the caller must pass values
    // already in range.
    fighterLife_ = life;
    fighterBomb_ = bomb;
    totalScore_ = score;
}

void DataModel::setTotalScore(int n) {
    totalScore_ = std::max(n, 0);
    n = totalScore_;
    showScore(n);
}

namespace {

bool isKnownDifficulty(const std::string& name) {
    return name == "easy" || name == "normal" || name == "hard" || name == "infinity";
}

constexpr int kCampaignMissions = 6;
constexpr int kLevelScriptsPerMission = 5;  // "m0" to "m4"
// repairStoredState rounds a stored position down to this step: 7400 % 3000 is 1400, so 7400
// becomes 6000.
constexpr int kCheckPointStep = 3000;

// The finite test is needed because std::clamp lets a NaN through. 1.7 becomes 1, while NaN and
// infinity give the fallback.
float volumeInRange(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }

}  // namespace

void DataModel::dropCheckPointPosition() {
    // Only the place within the mission is lost; mission, lives, weapon and score of the check
    // point remain.
    checkPointPathLevel = 0;
    checkPointPosition = 0;
}

void DataModel::repairStoredState() {
    musicVolume = volumeInRange(musicVolume, 1.0f);
    soundVolume = volumeInRange(soundVolume, 0.5f);
    const bool endless = checkPointGameDifficulty_ == "infinity";
    // The highest mission number accepted: "infinity" has only mission 0, the other difficulties
    // take 0 to 6.
    const int lastMission = endless ? 0 : kCampaignMissions;
    if (!isKnownDifficulty(checkPointGameDifficulty_) || gameMission < 0 || gameMission > lastMission) {
        // Not a mission this game has: nothing to continue.
        const std::string difficulty = isKnownDifficulty(checkPointGameDifficulty_) ? checkPointGameDifficulty_
                                                                                    : "easy";
        const float music = musicVolume, sound = soundVolume;
        const bool relative = relativeControl;
        newGameData();
        checkPointGameDifficulty_ = difficulty;
        musicVolume = music;
        soundVolume = sound;
        relativeControl = relative;
        return;
    }
    // The lower limit is 1 here, though the running counter may reach 0: a check point without
    // lives could not be continued.
    checkPointFighterLife = std::clamp(checkPointFighterLife, 1, kMaxLives);
    checkPointFighterBomb = std::clamp(checkPointFighterBomb, 0, kMaxBombs);
    checkPointTotalScore = std::max(checkPointTotalScore, 0);
    // The int{} conversions give std::clamp three arguments of one type, which it requires.
    checkPointFighterWeaponType = std::clamp(checkPointFighterWeaponType, int{noWeapon}, int{homingWeapon});
    checkPointFighterWeaponUpgrade = std::clamp(checkPointFighterWeaponUpgrade, 0, kMaxWeaponUpgrade);
    // Level and position only make sense as a pair, so one bad value resets both. Valid levels are
    // 0 to 4.
    if (checkPointPathLevel < 0 || checkPointPathLevel >= kLevelScriptsPerMission || checkPointPosition < 0) {
        dropCheckPointPosition();
        return;
    }
    // Check points lie on whole steps of the script.
    checkPointPosition -= checkPointPosition % kCheckPointStep;
}
