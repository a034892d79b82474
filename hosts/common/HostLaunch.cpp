/*
 * Carries a run from its command line to a battle that is set up, in steps a host calls in order.
 * The options travel through all of them by reference: a replay's header changes them first, then
 * they are seeded and copied into the global ones, and last the battle is built from them.
 * Failures are printed here, so the caller only has to stop.
 */
#include "hosts/common/HostLaunch.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "hosts/common/BattleRecording.h"
#include "hosts/common/DriverMemory.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/common/ReplayPlayer.h"

bool readHostOptions(HostKind kind, int argc, char** argv, HostOptions& options, int& exitStatus) {
    std::string message;
    switch (parseHostOptions(kind, argc, argv, options, message)) {
    case ParseResult::Help:
    case ParseResult::Version:
        std::fputs(message.c_str(), stdout);
        exitStatus = 0;
        return false;
    case ParseResult::Error:
        std::fputs(message.c_str(), stderr);
        exitStatus = 2;
        return false;
    // exitStatus is left untouched when the run goes on.
    case ParseResult::Run: break;
    }
    return true;
}

void seedLaunch(HostOptions& options) {
    if (!options.seedGiven) options.seed = static_cast<long>(std::time(nullptr));
    srand48(options.seed);
}

void adoptLaunchOptions(HostOptions& options) {
    seedLaunch(options);
    // This stores a copy, so it follows the seeding; later changes to the caller's options do not
    // show in hostOptions().
    setHostOptions(options);
    addGameFacts();
}

bool readReplayForRun(const char* program, HostOptions& options, Replay& replay) {
    std::string error;
    // The header is adopted only if the file was read; either failure leaves its reason in error.
    if (!readReplayFile(options.replayFile, replay, error) || !adoptReplayHeader(replay, options, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    // The header was checked as it was read; checked again as options, as --difficulty and --mission are.
    error = battleOptionsError(options);
    if (error.empty()) return true;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
}

// Mission 0 is the endless mode, so "not given" is -1 and the test is >= 0.
bool battleAsked(const HostOptions& options) { return !options.difficulty.empty() || options.mission >= 0; }

bool setUpBattleRun(const char* program, const HostOptions& options, const Replay* replay, HostRunner& runner,
                    BattleRecording& records, int frameWidth, int frameHeight) {
    std::string error;
    // Opened first, so a bad file name ends the run before the running scene is replaced.
    if (!records.openEvents(options, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    if (replay || battleAsked(options)) DriverMemory::releaseCompilerCode();
    // Comes before startBattle so that the scene is built with the replay's control mode and the
    // demo mark already set. A null replay means an ordinary run.
    if (replay) prepareReplayBattle(replay->header.relativeControl);
    if (battleAsked(options) && !startBattle(options)) {
        std::fprintf(stderr, "%s: the battle could not be set up\n", program);
        return false;
    }
    // Last, once the battle is in place; a failure here does not take the started battle down
    // again.
    if (!records.startReplay(options, runner, frameWidth, frameHeight, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    return true;
}
