#pragma once
// A fingerprint of the battle taken every so often while a replay is recorded or checked: the
// craft, the counters, every enemy and bullet, and the random generator. Two runs that agree on
// every fingerprint played the same battle.
#include <cstddef>
#include <cstdint>
#include <string>

struct StateDigest {
    // Craft position in battle points (0, 0 while no craft lives).
    float fighterX = 0, fighterY = 0;
    int lives = 0, bombs = 0, score = 0;
    int weapon = 0, weaponLevel = 0;
    int enemies = 0, enemyBullets = 0, shots = 0;
    // Hashes of the positions (and hit points) of the enemies, and of every bullet and shot.
    uint64_t enemyHash = 0, bulletHash = 0;
    // The 48-bit state of the game's random generator.
    uint64_t random = 0;

    // One hash over every field above.
    uint64_t combined() const;
    // "fighter=320,200 lives=3 ..." with exact values, as a replay file keeps it; the buffer
    // form allocates nothing (kDescribedSize bytes always suffice).
    static constexpr size_t kDescribedSize = 320;
    void describe(char* out, size_t size) const;
    std::string describe() const;
    // Parses what describe() wrote; false on anything else.
    static bool parse(const std::string& text, StateDigest& out);
    // The first field that differs from `other`, as "score 1200 != 1300"; empty when equal.
    std::string firstDifference(const StateDigest& other) const;
};

// The digest of the battle now; a zeroed digest (but the generator) outside a battle.
// Reads the state only, allocates nothing.
StateDigest takeStateDigest();

// The generator's 48-bit state, read without disturbing it.
uint64_t randomGeneratorState();
// Puts the generator at a state read by randomGeneratorState().
void setRandomGeneratorState(uint64_t state);
