#pragma once
// The optional records of a battle run, set up from the options: the replay being written
// (--record) and the event log (--events). The replay ends when the battle does.
#include <string>

#include "hosts/common/ReplayRecorder.h"

struct HostOptions;
class HostRunner;

class BattleRecording {
public:
    // Before the battle is set up: opens the event log when asked for.
    bool openEvents(const HostOptions& options, std::string& error);
    // After the battle is set up: starts the replay when asked for.
    bool startReplay(const HostOptions& options, HostRunner& runner, int frameWidth, int frameHeight,
                     std::string& error);
    // After each frame: closes the replay once the battle has ended.
    void frameDone(HostRunner& runner);
    // At the end of the run: closes what is still open. False when the replay could not be written.
    bool finish(HostRunner& runner);
    const std::string& replayPath() const { return replayPath_; }

private:
    bool closeReplay(HostRunner& runner);
    ReplayRecorder recorder_;
    std::string replayPath_;
    bool writeFailed_ = false;
};

// "cleared", "game_over" or "quit" for the battle as it stands.
const char* battleOutcome();
// The battle's score, kept through a game over.
int battleScore();
