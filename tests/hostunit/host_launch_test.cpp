// What every host does at launch: the small touch ids of a screen's fingers and the seeding
// of the random generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "hosts/common/FingerIds.h"
#include "hosts/common/HostLaunch.h"
#include "hosts/common/HostOptions.h"

TEST(FingerIds, EachFingerKeepsItsIdUntilReleasedAndAnEleventhGetsNone) {
    FingerIds ids;
    EXPECT_EQ(ids.idFor(9000, false), -1) << "a finger never seen gets no id unless it goes down";
    // Ids count from 1 in the order the fingers go down: 1000 gets 1, 1003 gets 4 and the tenth
    // finger gets 10.
    for (int i = 0; i < FingerIds::kMaxFingers; ++i) EXPECT_EQ(ids.idFor(1000 + i, true), i + 1);
    EXPECT_EQ(ids.idFor(1003, false), 4) << "a finger keeps its id while it moves";
    EXPECT_EQ(ids.idFor(1003, true), 4) << "a finger already down gets no second id";
    // This value does not fit in 32 bits, so the finger's own id has to be carried in a wider
    // type.
    EXPECT_EQ(ids.idFor(5000000000LL, true), -1) << "ten fingers are the most the game sees";
    ids.release(1003);
    EXPECT_EQ(ids.idFor(1003, false), -1);
    // The other nine fingers are still down, so 4 is the only id left to give.
    EXPECT_EQ(ids.idFor(5000000000LL, true), 4) << "a freed id is given to the next finger down";
    ids.release(777);  // a finger that never had an id
    EXPECT_EQ(ids.idFor(1000, false), 1);
}

TEST(HostLaunch, AGivenSeedRepeatsTheRunAndOtherwiseTheClockSeedsIt) {
    HostOptions given;
    given.seedGiven = true;
    given.seed = 4242;
    seedLaunch(given);
    // The first draw must equal the first one after a plain srand48, so seedLaunch may not draw a
    // number itself.
    const long first = lrand48();
    srand48(4242);
    EXPECT_EQ(first, lrand48());
    EXPECT_EQ(given.seed, 4242);

    HostOptions clock;
    // The clock is read before and after the launch, so the check holds even if the second changes
    // in between.
    const long before = static_cast<long>(std::time(nullptr));
    seedLaunch(clock);
    const long drawn = lrand48();
    EXPECT_GE(clock.seed, before) << "the clock's seed is kept, so a recording can name it";
    EXPECT_LE(clock.seed, static_cast<long>(std::time(nullptr)));
    srand48(clock.seed);
    EXPECT_EQ(drawn, lrand48());
}

TEST(HostLaunch, ABattleIsAskedForByEitherOption) {
    HostOptions none, both, missionOnly;
    both.difficulty = "easy";
    both.mission = 1;
    // Mission 0 counts as given, so an unset mission needs a value other than zero.
    missionOnly.mission = 0;
    EXPECT_FALSE(battleAsked(none));
    EXPECT_TRUE(battleAsked(both));
    EXPECT_TRUE(battleAsked(missionOnly));
    EXPECT_EQ(battleOptionsError(both), "");
    EXPECT_EQ(battleOptionsError(missionOnly), "--difficulty and --mission go together");
}
