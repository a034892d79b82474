// The endless mode's passes: denser and tougher within bounds, a boss every second pass, and
// the kept script never touched.
#include <gtest/gtest.h>

#include <climits>

#include "battle/EndlessPass.h"
#include "battle/LevelScriptRunner.h"
#include "support/AllocationCounter.h"

namespace {

// A new entry starts with one reference and the RefPtr adds its own, so the release leaves the
// pointer as sole owner. e_type is written last and wins over one given in the attributes.
eng::RefPtr<ScriptEntry> makeEntry(const char* name, const char* type, ScriptAttributes attributes = {}) {
    eng::RefPtr<ScriptEntry> e(new ScriptEntry());
    e->release();
    e->name = name;
    e->attribute = std::move(attributes);
    e->attribute["e_type"] = type;
    return e;
}

class EndlessPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        jet = makeEntry("jet_att", "ET_JET_01", {{"num", "2"}, {"hit_point", "100"}});
        tank = makeEntry("combo_att", "ET_TANK_SNOW");
        tank->child["hp"] = {{"a", "100"}, {"b", "50"}};
        snowMidBoss = makeEntry("combo_att", "ET_SNOW_BOSS_03");
        tankBoss = makeEntry("combo_att", "ET_BATTLE_TANK_BOSS");
        planeBoss = makeEntry("combo_att", "ET_AIRCRAFT_BOSS");
        // One path mixes common enemies with a mid-boss, the other holds the two bosses alone. A
        // pass can thus show both a path that keeps its entries and one that is emptied and
        // disappears.
        kept = {{jet, tank, snowMidBoss}, {tankBoss, planeBoss}};
    }
    eng::RefPtr<ScriptEntry> jet, tank, snowMidBoss, tankBoss, planeBoss;
    LevelPaths kept;
};

}  // namespace

TEST_F(EndlessPassTest, FirstPassSharesTheEntriesAndHoldsBackTheBosses) {
    const LevelPaths first = EndlessPass::scriptForPass(kept, 0);
    // The path of bosses alone is left out: an empty level path would hold the script.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].size(), 3u);
    EXPECT_EQ(first[0][0].get(), jet.get());
    EXPECT_EQ(first[0][2].get(), snowMidBoss.get()) << "a mid-boss is no boss";
}

TEST_F(EndlessPassTest, LaterPassesScaleCopiesAndBringTheBossesInTurn) {
    // clang-format off
    struct Case { int pass; const char* num; const char* jetHitPoints; int tankHitPoints; const ScriptEntry* boss; };
    // The cases follow one more jet per pass, up to 4 extra, and 50 percent more hit points per
    // pass, up to 400 percent in total. Pass 5 thus has 2 + 4 jets and 350 percent: the jet's 100
    // becomes 350 and the tank's 100 + 50 becomes 525. Bosses come on odd passes and take turns:
    // tank, plane, tank.
    const Case cases[] = {
        {1, "3", "150", 225, tankBoss.get()},
        {2, "4", "200", 300, nullptr},
        {3, "5", "250", 375, planeBoss.get()},
        {5, "6", "350", 525, tankBoss.get()},
        {1000, "6", "400", 600, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        const LevelPaths script = EndlessPass::scriptForPass(kept, c.pass);
        ASSERT_EQ(script.size(), c.boss ? 2u : 1u);
        const ScriptEntry& squadron = *script[0][0];
        EXPECT_NE(&squadron, jet.get());
        EXPECT_EQ(squadron.getAttribute("num"), c.num);
        EXPECT_EQ(squadron.getAttribute("hit_point"), c.jetHitPoints);
        EXPECT_EQ(script[0][1]->sumOfChild("hp"), c.tankHitPoints);
        if (c.boss) {
            ASSERT_EQ(script[1].size(), 1u);
            EXPECT_EQ(script[1][0]->getAttribute("e_type"), c.boss->getAttribute("e_type"));
        }
    }
    EXPECT_EQ(jet->getAttribute("num"), "2") << "the kept script stays as loaded";
    EXPECT_EQ(jet->getAttribute("hit_point"), "100");
    EXPECT_EQ(tank->sumOfChild("hp"), 150);
}

TEST_F(EndlessPassTest, RefillsPlayTheScaledPassesAndAllocateNothingOnceLoaded) {
    LevelScriptRunner runner;
    // The runner gets copies of its own, so kept stays untouched as the source for the expected
    // scripts below.
    runner.levelPaths() = copyLevelPaths(kept);
    runner.keepForEndless();
    // Past the fully scaled pass, and two turns of the bosses.
    for (int pass = 1; pass <= EndlessPass::kFullyScaledPass + 4; ++pass) {
        SCOPED_TRACE(pass);
        runner.levelPaths().clear();  // the pass before, played to its end
        size_t allocations = 0;
        {
            // The count is read before the scope closes and before the expected script is built,
            // since building that allocates and would hide what the refill does.
            const zvtest::AllocationScope scope;
            runner.refillEndless();
            allocations = scope.count();
        }
        EXPECT_EQ(allocations, 0u);
        const LevelPaths expected = EndlessPass::scriptForPass(kept, pass);
        const LevelPaths& played = runner.levelPaths();
        ASSERT_EQ(played.size(), expected.size());
        for (size_t p = 0; p < played.size(); ++p) {
            ASSERT_EQ(played[p].size(), expected[p].size());
            for (size_t e = 0; e < played[p].size(); ++e) {
                EXPECT_EQ(played[p][e]->name, expected[p][e]->name);
                EXPECT_EQ(played[p][e]->attribute, expected[p][e]->attribute);
                EXPECT_EQ(played[p][e]->child, expected[p][e]->child);
            }
        }
    }
    EXPECT_EQ(jet->getAttribute("num"), "2");
}

TEST(EndlessPassBounds, TheCountersStayWithinTheirTypes) {
    EXPECT_EQ(EndlessPass::nextPass(0), 1);
    // INT_MAX stays as it is, because adding one to it would overflow a signed int, which is
    // undefined.
    EXPECT_EQ(EndlessPass::nextPass(INT_MAX), INT_MAX);
    // At these values 100 + 50 * pass does not fit in an int, so the cap has to take effect
    // without forming that product as one.
    for (int pass : {INT_MAX - 1, INT_MAX}) {
        EXPECT_EQ(EndlessPass::extraJets(pass), EndlessPass::kMostExtraJets);
        EXPECT_EQ(EndlessPass::hitPointPercent(pass), EndlessPass::kMostHitPointPercent);
    }
    // The passes prepared at load end where the scaling stops.
    EXPECT_LT(EndlessPass::hitPointPercent(EndlessPass::kFullyScaledPass - 1), EndlessPass::kMostHitPointPercent);
    // From 100 percent in steps of 50, the limit of 400 is first reached at pass 6, with 350 at
    // pass 5. The extra jets are at their limit of 4 by pass 5.
    EXPECT_EQ(EndlessPass::hitPointPercent(EndlessPass::kFullyScaledPass), EndlessPass::kMostHitPointPercent);
    EXPECT_EQ(EndlessPass::extraJets(EndlessPass::kFullyScaledPass), EndlessPass::kMostExtraJets);
}
