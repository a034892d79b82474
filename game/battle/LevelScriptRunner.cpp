#include "battle/LevelScriptRunner.h"

#include <algorithm>

#include "app/DataModel.h"
#include "battle/EndlessPass.h"
#include "events/BattleLog.h"

namespace {

constexpr int kCheckPointSpacing = 3000;
// Script position of a mission started from its beginning: what lies within the first
// screen appears at once.
constexpr float kFreshStartPosition = 480;
// Seconds of scrolling replayed before a check point.
constexpr double kCheckPointLeadSeconds = 5;

void takeCheckPointSnapshot(DataModel& model) {
    model.checkPointFighterBomb = model.getFighterBomb();
    model.checkPointFighterLife = model.getFighterLife();
    model.checkPointFighterWeaponType = model.fighterWeaponType;
    model.checkPointFighterWeaponUpgrade = model.fighterWeaponUpgrade;
    model.checkPointTotalScore = model.getTotalScore();
    model.setCheckPointGameDifficulty(model.getGameDifficulty());
}

// True when the script still holds an entry at or after the check point; a check point
// beyond that would leave a battle that never sends anything and never ends.
bool checkPointInsideScript(const LevelPaths& paths, int pathLevel, float position) {
    if (pathLevel < 0 || static_cast<size_t>(pathLevel) >= paths.size()) return false;
    for (const auto& entry : paths[static_cast<size_t>(pathLevel)])
        if (!(entry->getFloat("pos_y") < position)) return true;
    return false;
}

}  // namespace

void LevelScriptRunner::keepForEndless() {
    endlessSource_ = copyLevelPaths(paths_);
    scaleEndlessPasses();
    // The first pass is played as written, but its bosses wait for the boss passes.
    paths_.clear();
    EndlessPass::appendPass(endlessScaled_.front(), 0, paths_);
}

void LevelScriptRunner::scaleEndlessPasses() {
    // Scaling copies every entry's texts, some nine hundred allocations a pass: made here once
    // rather than in the frame a pass begins.
    endlessScaled_.clear();
    for (int pass = 0; pass <= EndlessPass::kFullyScaledPass; ++pass)
        endlessScaled_.push_back(EndlessPass::scaledEntries(endlessSource_, pass));
    // Lists for a boss pass and a pass without, let go at once: their blocks wait for the
    // refills, whose lists come from the same recycled blocks.
    LevelPaths spare;
    EndlessPass::appendPass(endlessScaled_.back(), 1, spare);
    EndlessPass::appendPass(endlessScaled_.back(), 2, spare);
}

void LevelScriptRunner::refillEndless() {
    if (endlessScaled_.empty()) scaleEndlessPasses();
    endlessPass_ = EndlessPass::nextPass(endlessPass_);
    const int scale = std::min(endlessPass_, EndlessPass::kFullyScaledPass);
    EndlessPass::appendPass(endlessScaled_[static_cast<size_t>(scale)], endlessPass_, paths_);
}

void LevelScriptRunner::scrollToCheckPoint(DataModel& model, int tileMapSpeed) {
    const int pathLevel = model.checkPointPathLevel;
    scrollPosition_ = static_cast<float>(model.checkPointPosition);
    // A mission without any script is refused by the battle scene's maker; nothing to check here.
    if (!paths_.empty() && !(pathLevel == 0 && model.checkPointPosition == 0) &&
        !checkPointInsideScript(paths_, pathLevel, scrollPosition_)) {
        model.dropCheckPointPosition();
    }
    if (model.checkPointPathLevel == 0 && model.checkPointPosition == 0) {
        scrollPosition_ = kFreshStartPosition;
        return;
    }
    if (!paths_.empty()) {
        paths_.erase(paths_.begin(), paths_.begin() + pathLevel);
        LevelPath& first = paths_.front();
        while (!first.empty() && first.front()->getFloat("pos_y") < scrollPosition_) first.pop_front();
    }
    scrollPosition_ =
        static_cast<float>(scrollPosition_ - static_cast<double>(tileMapSpeed) * kCheckPointLeadSeconds * 0.5);
}

bool LevelScriptRunner::advance(float floorAdvance, bool takeCheckPoints, DataModel& model, EntrySender send) {
    scrollPosition_ =
        static_cast<float>(static_cast<double>(scrollPosition_) + static_cast<double>(floorAdvance) * 0.5);
    if (paths_.empty()) return false;

    if (takeCheckPoints && scrollPosition_ - static_cast<float>(model.checkPointPosition) >= kCheckPointSpacing) {
        model.checkPointPosition += kCheckPointSpacing;
        takeCheckPointSnapshot(model);
        BattleLog::instance().note("checkpoint", "level=%d position=%d", model.checkPointPathLevel,
                                   model.checkPointPosition);
    }
    LevelPath& path = paths_.front();
    if (path.empty()) return true;  // an empty level path holds the script here for good
    eng::RefPtr<ScriptEntry> entry = path.front();
    if (entry->getFloat("pos_y") > scrollPosition_) return true;
    path.pop_front();
    send(*entry);
    if (!path.empty()) return true;  // at most one entry starts per frame

    scrollPosition_ = 0;
    paths_.pop_front();
    if (takeCheckPoints) {
        if (!paths_.empty()) {
            model.checkPointPosition = 0;
            model.checkPointPathLevel += 1;
            BattleLog::instance().note("checkpoint", "level=%d position=0", model.checkPointPathLevel);
        }
        takeCheckPointSnapshot(model);
    }
    return true;
}

bool LevelScriptRunner::hasEntries() const {
    for (const LevelPath& path : paths_)
        if (!path.empty()) return true;
    return false;
}
