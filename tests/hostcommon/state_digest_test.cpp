// The state digest a replay keeps: written and read back exactly, differences named, and the
// random generator's state read without moving the stream.
#include <gtest/gtest.h>

#include <cstdlib>

#include "replay/StateChecksum.h"

// Fills a digest with values at their limits and fractions that do not round evenly, sends it
// through text and compares. The second test reads and sets the state behind lrand48, which is
// shared by the whole process.
TEST(StateDigest, DescribedDigestParsesBackAndNamesTheFirstDifference) {
    StateDigest d;
    d.fighterX = 321.123456f;
    d.fighterY = 1.0f / 3.0f;
    d.lives = 2;
    d.bombs = 5;
    d.score = 2147483647;
    d.weapon = 3;
    d.weaponLevel = 4;
    d.enemies = 17;
    d.enemyBullets = 250;
    d.shots = 31;
    d.enemyHash = 0xfedcba9876543210ULL;
    d.bulletHash = 1;
    d.random = 0xffffffffffffULL;
    StateDigest back;
    ASSERT_TRUE(StateDigest::parse(d.describe(), back)) << d.describe();
    EXPECT_EQ(back.combined(), d.combined());
    EXPECT_EQ(back.firstDifference(d), "");

    StateDigest moved = d;
    moved.score = 7;
    moved.bulletHash = 2;
    // Score and bullet hash both differ, and the score is the one named; rfind at position 0 tests
    // for a prefix.
    EXPECT_EQ(d.firstDifference(moved).rfind("score", 0), 0u) << d.firstDifference(moved);
    EXPECT_NE(d.combined(), moved.combined());
    moved = d;
    moved.random ^= 1;
    EXPECT_EQ(d.firstDifference(moved).rfind("random generator", 0), 0u);

    EXPECT_FALSE(StateDigest::parse("fighter=1,2 lives=3", back));
    EXPECT_FALSE(StateDigest::parse(d.describe() + " extra", back));
}

TEST(StateDigest, ReadingTheGeneratorLeavesItsStreamAlone) {
    srand48(99);
    const uint64_t start = randomGeneratorState();
    const long first = lrand48();
    srand48(99);
    EXPECT_EQ(randomGeneratorState(), start);
    EXPECT_EQ(randomGeneratorState(), start);
    EXPECT_EQ(lrand48(), first);
    // The draw above moved the stream on; putting the state back makes the next draw repeat the
    // first.
    setRandomGeneratorState(start);
    EXPECT_EQ(lrand48(), first);
}
