/*
 * Ties the event log and the replay to the course of a battle. openEvents and startReplay do
 * nothing and succeed when their file option is empty. closeReplay ends the recording with the
 * outcome and score as they stand, called by frameDone once the log reports the end, or by finish
 * if the run stops earlier.
 */
#include "hosts/common/BattleRecording.h"

#include <cstdio>
#include <string>

#include "app/DataModel.h"
#include "events/BattleLog.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"

const char* battleOutcome() {
    const std::string state = battleState();
    if (state == "complete") return "cleared";
    if (state == "gameover") return "game_over";
    return "quit";
}

int battleScore() {
    const BattleLog& log = BattleLog::instance();
    // The log's final score takes over once the battle has ended; until then the running total
    // counts.
    return log.hasEnded() ? log.finalScore() : DataModel::sharedDataModel()->getTotalScore();
}

bool BattleRecording::openEvents(const HostOptions& options, std::string& error) {
    if (options.eventsFile.empty()) return true;
    if (BattleLog::instance().open(options.eventsFile)) return true;
    error = "cannot write " + options.eventsFile;
    return false;
}

bool BattleRecording::startReplay(const HostOptions& options, HostRunner& runner, int frameWidth, int frameHeight,
                                  std::string& error) {
    if (options.recordFile.empty()) return true;
    if (!recorder_.start(options.recordFile, replayHeaderForBattle(options, frameWidth, frameHeight), error))
        return false;
    replayPath_ = options.recordFile;
    runner.setRecorder(&recorder_);
    return true;
}

bool BattleRecording::closeReplay(HostRunner& runner) {
    // Makes a second call harmless: finish calls this even when frameDone has already closed the
    // replay.
    if (!recorder_.isRecording()) return true;
    // The runner lets go of the recorder before the file is completed.
    runner.setRecorder(nullptr);
    if (recorder_.finish(battleOutcome(), battleScore())) return true;
    std::fprintf(stderr, "zorvanth: the replay %s could not be written whole\n", replayPath_.c_str());
    // Remembered because a failure in frameDone goes unreturned; finish reports it at the end of
    // the run.
    writeFailed_ = true;
    return false;
}

void BattleRecording::frameDone(HostRunner& runner) {
    if (recorder_.isRecording() && BattleLog::instance().hasEnded()) closeReplay(runner);
}

bool BattleRecording::finish(HostRunner& runner) {
    closeReplay(runner);
    BattleLog::instance().close();
    return !writeFailed_;
}
