// The look of a battle per campaign: every mission keeps its floor, and a harder campaign
// draws it in a warmer, brighter tint that still tells the missions apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "battle/MissionLook.h"

namespace {

// Red minus blue: an even grey scores 0 and a bluish tint goes negative.
int warmth(const eng::Color3B& c) { return c.r - c.b; }
int brightness(const eng::Color3B& c) { return c.r + c.g + c.b; }

TEST(MissionLook, EveryCampaignTellsItsMissionsApart) {
    for (const char* difficulty : {"easy", "normal", "hard"}) {
        std::set<std::string> tiles;
        std::set<std::tuple<int, int, int>> tints;
        for (int mission = 0; mission <= 6; ++mission) {
            MissionLook look;
            ASSERT_TRUE(findMissionLook(difficulty, mission, look)) << difficulty << " " << mission;
            // `second` is false when the set already holds the value, so a floor repeated within
            // one campaign fails here. The sets start empty per difficulty because the next test
            // wants the same floors across campaigns.
            EXPECT_TRUE(tiles.insert(look.tile).second) << difficulty << " " << mission;
            EXPECT_TRUE(tints.insert({look.tint.r, look.tint.g, look.tint.b}).second) << difficulty << " " << mission;
        }
    }
}

TEST(MissionLook, HarderCampaignsKeepTheFloorInAWarmerBrighterTint) {
    for (int mission = 0; mission <= 8; ++mission) {
        MissionLook easy, normal, hard;
        ASSERT_TRUE(findMissionLook("easy", mission, easy));
        ASSERT_TRUE(findMissionLook("normal", mission, normal));
        ASSERT_TRUE(findMissionLook("hard", mission, hard));
        EXPECT_STREQ(normal.tile, easy.tile) << mission;
        EXPECT_STREQ(hard.tile, easy.tile) << mission;
        // Warmth and brightness need separate checks, as one can rise while the other falls: going
        // from (200, 200, 200) to (210, 200, 180) lifts warmth from 0 to 30 but drops brightness
        // from 600 to 590.
        EXPECT_GT(warmth(normal.tint), warmth(easy.tint)) << mission;
        EXPECT_GT(warmth(hard.tint), warmth(normal.tint)) << mission;
        EXPECT_GT(brightness(normal.tint), brightness(easy.tint)) << mission;
        EXPECT_GT(brightness(hard.tint), brightness(normal.tint)) << mission;
    }
}

TEST(MissionLook, EndlessModeAndUnknownNamesKeepTheMissionsOwnTint) {
    MissionLook easy, endless, unknown;
    ASSERT_TRUE(findMissionLook("easy", 0, easy));
    ASSERT_TRUE(findMissionLook("infinity", 0, endless));
    ASSERT_TRUE(findMissionLook("", 0, unknown));
    // The easy tint serves as the mission's own, so an unlisted name succeeds with it and does not
    // fail the lookup.
    EXPECT_EQ(endless.tint, easy.tint);
    EXPECT_EQ(unknown.tint, easy.tint);
    MissionLook none;
    // The nearest numbers outside the valid range 0 to 8; here the lookup itself must fail.
    for (int mission : {-1, 9}) {
        EXPECT_FALSE(findMissionLook("hard", mission, none)) << mission;
    }
}

}  // namespace
