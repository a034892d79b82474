#pragma once
// What the desktop, headless and Android hosts share about the game itself: the difficulty
// names, a battle started straight from the command line, and the game's facts at exit.
#include <string>

struct HostOptions;

// "easy", "normal", "hard" or "infinity".
bool isDifficultyName(const std::string& name);
// A new game of options.difficulty at options.mission in place of the running scene; false
// when the battle could not be built.
bool startBattle(const HostOptions& options);
// Before a replay's battle is set up: the replay's control mode, and the battle marked as a
// demo so that nothing it does (high score, unlock, check point, that control mode) is saved
// over the player's own.
void prepareReplayBattle(bool relativeControl);
// "none" outside a battle, else "running", "gameover" or "complete".
const char* battleState();
// Adds battle, score (kept through a game over), ended (the battle frame it ended on), lives, bombs, difficulty and mission to the facts line (once per process).
void addGameFacts();
