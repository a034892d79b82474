/*
 * Boils a running battle down to a small digest, so that two runs can be compared and the first
 * value that differs can be named. takeStateDigest reads the craft, the counters, the enemies,
 * both bullet lists and the random generator. The digest can then be folded into one number,
 * written as a line of text, read back from it, or compared field by field. The order in which
 * values are mixed is part of the result, so changing it makes earlier checksums useless.
 */
#include "replay/StateChecksum.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "enemies/EnemyAircraft.h"
#include "player/Fighter.h"
#include "player/ProjectileBase.h"

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

// Takes the value byte by byte from the low end, xor first and then multiply. Shifting instead of
// reading memory gives the same hash on machines of either byte order.
uint64_t mix(uint64_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (i * 8)) & 0xFF;
        hash *= kFnvPrime;
    }
    return hash;
}

uint64_t floatBits(float f) {
    // -0 and 0 are the same place on the screen.
    if (f == 0) f = 0;
    // The raw bits, not a rounded number, so a difference in the last place already changes the
    // hash: 1.0f gives 0x3F800000.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

template <typename Array>
uint64_t hashPositions(const Array& items, uint64_t hash) {
    for (const auto& item : items) {
        // An empty entry leaves no mark in the hash; it shows only in the list size, which the
        // digest stores separately.
        if (!item) continue;
        hash = mix(hash, floatBits(item->getPositionX()));
        hash = mix(hash, floatBits(item->getPositionY()));
    }
    return hash;
}

}  // namespace

uint64_t randomGeneratorState() {
    // seed48 hands back the state it replaces; putting it straight back leaves the stream as it was.
    unsigned short probe[3] = {0, 0, 0};
    unsigned short* old = seed48(probe);
    // seed48 returns a pointer to its own buffer, which the next call overwrites, so the three
    // words are copied before the state goes back.
    unsigned short saved[3] = {old[0], old[1], old[2]};
    seed48(saved);
    return static_cast<uint64_t>(saved[0]) | static_cast<uint64_t>(saved[1]) << 16 |
           static_cast<uint64_t>(saved[2]) << 32;
}

// The reverse of the packing above, low word first: 0x123456789ABC becomes 0x9ABC, 0x5678, 0x1234.
// Bits above the 48th are dropped.
void setRandomGeneratorState(uint64_t state) {
    unsigned short s[3] = {static_cast<unsigned short>(state & 0xFFFF),
                           static_cast<unsigned short>((state >> 16) & 0xFFFF),
                           static_cast<unsigned short>((state >> 32) & 0xFFFF)};
    seed48(s);
}

StateDigest takeStateDigest() {
    StateDigest d;
    d.random = randomGeneratorState();
    DataModel* model = DataModel::sharedDataModel();
    // Outside a battle just the random state is filled in; the other fields keep their defaults.
    if (!BattleRoster::current().layer()) return d;
    if (const Fighter* craft = BattleRoster::current().fighter()) {
        d.fighterX = craft->getPositionX();
        d.fighterY = craft->getPositionY();
    }
    d.lives = model->getFighterLife();
    d.bombs = model->getFighterBomb();
    d.score = model->getTotalScore();
    d.weapon = model->fighterWeaponType;
    d.weaponLevel = model->fighterWeaponUpgrade;
    const auto& enemies = BattleRoster::current().enemies();
    d.enemies = static_cast<int>(enemies.size());
    uint64_t enemyHash = hashPositions(enemies, kFnvOffset);
    // A second pass adds the hit points after all positions, so enemies in the same places but
    // with different damage still differ.
    for (const auto& enemy : enemies)
        if (enemy) enemyHash = mix(enemyHash, floatBits(enemy->hitPoints()));
    d.enemyHash = enemyHash;
    d.enemyBullets = static_cast<int>(BattleRoster::current().enemyShots().size());
    d.shots = static_cast<int>(BattleRoster::current().shots().size());
    // The inner call runs first: enemy bullets, then the craft's shots, chained into one hash.
    d.bulletHash =
        hashPositions(BattleRoster::current().shots(), hashPositions(BattleRoster::current().enemyShots(), kFnvOffset));
    return d;
}

uint64_t StateDigest::combined() const {
    uint64_t h = kFnvOffset;
    h = mix(h, floatBits(fighterX));
    h = mix(h, floatBits(fighterY));
    const int counters[] = {lives, bombs, score, weapon, weaponLevel, enemies, enemyBullets, shots};
    // Going through uint32_t keeps a negative counter from filling the upper half: -1 is mixed as
    // 0x00000000FFFFFFFF.
    for (int c : counters) h = mix(h, static_cast<uint64_t>(static_cast<uint32_t>(c)));
    h = mix(h, enemyHash);
    h = mix(h, bulletHash);
    return mix(h, random);
}

std::string StateDigest::describe() const {
    char text[kDescribedSize];
    describe(text, sizeof text);
    return text;
}

// Nine significant digits bring a float back exactly, and 12 hex digits hold the 48 random bits.
// The field order and names must match the format in parse. Text that does not fit is cut but
// still terminated.
void StateDigest::describe(char* text, size_t size) const {
    std::snprintf(text, size,
                  "fighter=%.9g,%.9g lives=%d bombs=%d score=%d weapon=%d/%d enemies=%d bullets=%d shots=%d "
                  "enemyhash=%016" PRIx64 " bullethash=%016" PRIx64 " random=%012" PRIx64,
                  fighterX, fighterY, lives, bombs, score, weapon, weaponLevel, enemies, enemyBullets, shots, enemyHash,
                  bulletHash, random);
}

bool StateDigest::parse(const std::string& text, StateDigest& out) {
    StateDigest d;
    int used = -1;
    const int fields = std::sscanf(text.c_str(),
                                   "fighter=%g,%g lives=%d bombs=%d score=%d weapon=%d/%d enemies=%d bullets=%d "
                                   "shots=%d enemyhash=%16" SCNx64 " bullethash=%16" SCNx64 " random=%12" SCNx64 "%n",
                                   &d.fighterX, &d.fighterY, &d.lives, &d.bombs, &d.score, &d.weapon, &d.weaponLevel,
                                   &d.enemies, &d.enemyBullets, &d.shots, &d.enemyHash, &d.bulletHash, &d.random,
                                   &used);
    // The %n is not counted among the 13 fields. It stays -1 unless the whole format matched, and
    // comparing it with the length rejects trailing text. On failure out is left untouched.
    if (fields != 13 || used < 0 || static_cast<size_t>(used) != text.size()) return false;
    out = d;
    return true;
}

std::string StateDigest::firstDifference(const StateDigest& other) const {
    char text[160];
    auto differs = [&](const char* name, double a, double b) {
        if (a == b) return false;
        std::snprintf(text, sizeof text, "%s %.9g != %.9g", name, a, b);
        return true;
    };
    auto hashDiffers = [&](const char* name, uint64_t a, uint64_t b) {
        if (a == b) return false;
        std::snprintf(text, sizeof text, "%s %016" PRIx64 " != %016" PRIx64, name, a, b);
        return true;
    };
    // The chain stops at the first difference, so text holds that one, for example "lives 3 != 2".
    // Plain values come before the hashes, which tell that something differs but not what.
    if (differs("fighter x", fighterX, other.fighterX) || differs("fighter y", fighterY, other.fighterY) ||
        differs("lives", lives, other.lives) || differs("bombs", bombs, other.bombs) ||
        differs("score", score, other.score) || differs("weapon", weapon, other.weapon) ||
        differs("weapon level", weaponLevel, other.weaponLevel) || differs("enemies", enemies, other.enemies) ||
        differs("enemy bullets", enemyBullets, other.enemyBullets) || differs("shots", shots, other.shots) ||
        hashDiffers("enemy positions", enemyHash, other.enemyHash) ||
        hashDiffers("bullet positions", bulletHash, other.bulletHash) ||
        hashDiffers("random generator", random, other.random))
        return text;
    return "";
}
