// Mission settings and level-script parsing, on in-memory files.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/LevelScript.h"

namespace {

// The blocks carry different numbers, so a result shows which block it came from. The second block
// with id 5 holds 999 and "never", values that would stand out if a later duplicate won.
const char kSettings[] = R"(<?xml version="1.0"?>
<settings>
  <miss_info>
    <miss id="0" enemy_bullet_speed="100" enemy_jet_speed="33" tile_map_speed="25">
      <map m0="a0" m1="" m2="a2"/>
      <spline file="p1.xml"/>
      <spline file="p2.xml"/>
    </miss>
    <miss id="5" enemy_bullet_speed="7" enemy_jet_speed="10" tile_map_speed="30">
      <map m0="f0"/>
    </miss>
    <miss id="5" enemy_bullet_speed="999"><map m0="never"/></miss>
  </miss_info>
</settings>)";

// Text goes in as pointer and length. `s` starts from its defaults, so when no block matches the
// caller sees `found` false with zero speeds and empty lists.
MissionSettings parse(const std::string& text, int mission) {
    MissionSettings s;
    parseMissionSettings(text.data(), text.size(), mission, s);
    return s;
}

// The length is passed along, so a zero byte inside the text does not end it early. Unreadable
// input leaves the list empty.
LevelPath parseScript(const std::string& text) {
    LevelPath path;
    parseLevelScript(text.data(), text.size(), path);
    return path;
}

TEST(MissionSettings, ChoosesBlockByMissionAndConvertsSpeeds) {
    // clang-format off
    struct Case { int mission; bool found; int bullet, jet, tile; std::vector<std::string> maps; };
    // Mission n reads the block with id n - 1, so 6 reads id 5 and 3 looks for a missing id 2.
    // Bullet speed doubles (7 gives 14); jet and tile map speeds grow by 2.4 and lose the
    // fraction, so 33 becomes 79.2 and is kept as 79.
    const Case cases[] = {
        {1, true, 200, 79, 60, {"a0", "a2"}},  // empty "m1" is skipped
        {0, true, 200, 79, 60, {"a0", "a2"}},  // endless mode uses block 0
        {6, true, 14, 24, 72, {"f0"}},         // first block with id 5 wins
        {3, false, 0, 0, 0, {}},               // no block: nothing loaded
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        MissionSettings s = parse(kSettings, c.mission);
        EXPECT_EQ(s.found, c.found);
        EXPECT_EQ(s.enemyBulletSpeed, c.bullet);
        EXPECT_EQ(s.enemyJetSpeed, c.jet);
        EXPECT_EQ(s.tileMapSpeed, c.tile);
        EXPECT_EQ(s.levelScripts, c.maps);
    }
    EXPECT_EQ(parse(kSettings, 1).pathFiles, (std::vector<std::string>{"p1.xml", "p2.xml"}));
}

TEST(LevelScript, EntriesKeepOrderAttributesAndLaterChild) {
    LevelPath path = parseScript(R"(<level><enemy_script>
        <jet_att pos_y="100" pos_x="50" e_type="ET_JET_01" num="3" path="p1.xml" path_align="0"/>
        <!-- a comment is not an entry -->
        <combo_att pos_y="250.5" e_type="ET_BOSS_05">
          <hp a="100" b="250"/>
          <score s="1000"/>
          <score s="7" t="3"/>
        </combo_att>
        <mystery foo="bar"><unknown/></mystery>
      </enemy_script></level>)");
    // Stops the test on a wrong count, since the checks below index the list directly.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0]->name, "jet_att");
    EXPECT_EQ(path[0]->getInt("num"), 3);
    EXPECT_FLOAT_EQ(path[0]->getFloat("pos_y"), 100);
    EXPECT_EQ(path[0]->getAttribute("path"), "p1.xml");
    EXPECT_FALSE(path[0]->getBool("path_align"));
    // A missing attribute reads as empty text and a missing child sums to 0, so optional parts of
    // an entry need no check beforehand.
    EXPECT_EQ(path[0]->getAttribute("item"), "");
    EXPECT_EQ(path[0]->sumOfChild("hp"), 0);
    EXPECT_EQ(path[1]->name, "combo_att");
    EXPECT_FLOAT_EQ(path[1]->getFloat("pos_y"), 250.5f);
    // The sum runs over the child's attributes, whatever their names: a + b is 100 + 250.
    EXPECT_EQ(path[1]->sumOfChild("hp"), 350);
    EXPECT_EQ(path[1]->sumOfChild("score"), 10);  // the later <score> replaced the first
    EXPECT_EQ(path[2]->name, "mystery");          // carried along; the spawner skips it
    ASSERT_NE(path[2]->getChild("unknown"), nullptr);
}

TEST(LevelScript, TextConversionsTakeTheLeadingNumber) {
    // clang-format off
    struct Case { const char* text; float f; int i; bool b; };
    // The two number readers part at the exponent: "1e3" is 1000 as a float but 1 as an int, which
    // stops at the "e". Both stop at one billion, while "nan" and "-inf" become 0 and are not
    // clamped. As a bool, just the empty text, "0" and "false" are false in this table, so "abc"
    // is true though its number is 0.
    const Case cases[] = {
        {"", 0, 0, false},        {"0", 0, 0, false},      {"false", 0, 0, false},
        {"12abc", 12, 12, true},  {"  -3.5", -3.5f, -3, true}, {"abc", 0, 0, true},
        {"1e3", 1000, 1, true},   {"1e400", 1e9f, 1, true},  {"nan", 0, 0, true},
        {"99999999999999999999", 1e9f, 1000000000, true},     {"-inf", 0, 0, true},
        {"true", 0, 0, true},     {"+7", 7, 7, true},       {"1.", 1, 1, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(scriptFloat(c.text), c.f);
        EXPECT_EQ(scriptInt(c.text), c.i);
        EXPECT_EQ(scriptBool(c.text), c.b);
    }
    // This conversion uses the full int range, unlike the one billion limit of the text readers,
    // and it cuts toward zero: -2.9 gives -2, not -3.
    EXPECT_EQ(saturatingInt(1e300), INT_MAX);
    EXPECT_EQ(saturatingInt(-1e300), INT_MIN);
    EXPECT_EQ(saturatingInt(-2.9), -2);
}

TEST(LevelScript, HostileFilesGiveWhatCanBeRead) {
    // clang-format off
    struct Case { std::string text; size_t entries; };
    // clang-format on
    const std::string binary("\x00\xff\xfe<level>\x01\x02", 12);
    // clang-format off
    const Case cases[] = {
        {"", 0},
        {binary, 0},
        // truncated: the entries read before the cut stay, the cut one without its attribute
        {"<level><enemy_script><jet_att pos_y=\"1\"/><jet_att pos_y=", 2},
        {"<other><enemy_script><jet_att/></enemy_script></other>", 0},      // wrong root
        {"<level><enemy_script>text only</enemy_script></level>", 0},
        {"<level><enemy_script><a/><b/></enemy_script><enemy_script><c/></enemy_script></level>", 2},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(parseScript(c.text).size(), c.entries) << c.text;

    // Huge numbers stay inside the int range once converted and summed.
    LevelPath huge = parseScript(R"(<level><enemy_script><combo_att pos_y="1e999">
        <hp a="2147483647" b="2147483647" c="2147483647"/></combo_att></enemy_script></level>)");
    ASSERT_EQ(huge.size(), 1u);
    // Three times 2147483647 would overflow an int; the total is held at one billion as well.
    EXPECT_EQ(huge[0]->sumOfChild("hp"), 1000000000);
    EXPECT_FLOAT_EQ(huge[0]->getFloat("pos_y"), 1e9f);

    // With no id the block counts as id 0, the one mission 1 asks for. Text that is no number
    // gives speed 0, and the oversized speeds end at the limits of int after scaling.
    MissionSettings s = parse(R"(<settings><miss_info><miss enemy_bullet_speed="x"
        enemy_jet_speed="999999999999" tile_map_speed="-999999999999"/></miss_info></settings>)",
                              1);
    EXPECT_TRUE(s.found);  // id absent reads as 0
    EXPECT_EQ(s.enemyBulletSpeed, 0);
    EXPECT_EQ(s.enemyJetSpeed, INT_MAX);
    EXPECT_EQ(s.tileMapSpeed, INT_MIN);
    EXPECT_TRUE(s.levelScripts.empty());
}

TEST(LevelScript, CopySharesEntriesNotLists) {
    LevelPaths paths;
    paths.push_back(parseScript("<level><enemy_script><a/><b/></enemy_script></level>"));
    LevelPaths backup = copyLevelPaths(paths);
    // A plain pointer, so that the test itself adds no reference to the count checked at the end.
    ScriptEntry* first = paths[0][0].get();
    // Drops one list's hold on the entry. Had the copy shared the list itself, the backup would
    // shrink to one entry too.
    paths[0].pop_front();
    ASSERT_EQ(backup[0].size(), 2u);
    EXPECT_EQ(backup[0][0].get(), first);
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only the backup holds it now
}

}  // namespace
