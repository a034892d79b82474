#pragma once
// The start of a run that every host makes the same way: the launch seeded, its options put
// in force, and the battle asked for (or the replay's) set up with its records.
#include <string>

#include "hosts/common/HostOptions.h"

struct Replay;
class BattleRecording;
class HostRunner;

// Parses the command line. False when the program ends here, with `exitStatus`: 0 after the
// help or the version on stdout, 2 after the error on stderr.
bool readHostOptions(HostKind kind, int argc, char** argv, HostOptions& options, int& exitStatus);

// Seeded once per launch: from --seed for a repeatable run, else from the clock (kept in the
// options, so a recording names the seed it ran with).
void seedLaunch(HostOptions& options);
// Seeds the launch, makes the options the ones hostOptions() gives and adds the game's facts.
void adoptLaunchOptions(HostOptions& options);

// Reads --replay's file and takes its battle, seed and frame size into the options; false,
// with "<program>: why" on stderr, when the file cannot be played.
bool readReplayForRun(const char* program, HostOptions& options, Replay& replay);

// True when the options start a battle (from the command line or a replay's header).
bool battleAsked(const HostOptions& options);

// After the game has launched: the event log opened, the replay's battle prepared, the battle
// asked for started and the recording begun. False, with "<program>: why" on stderr, at the
// first that fails.
bool setUpBattleRun(const char* program, const HostOptions& options, const Replay* replay, HostRunner& runner,
                    BattleRecording& records, int frameWidth, int frameHeight);
