// Command-line options: every bad value refused at parse time with one line, the version, and
// the battle starts each difficulty allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/HostOptions.h"

namespace {

// Builds the argument list a host's main would receive, with the program name first. The vector is
// a copy, so inserting the name leaves the caller's table alone. It has no closing null pointer,
// so the end of the list is known from the count alone.
ParseResult parse(HostKind kind, std::vector<const char*> args, HostOptions& options, std::string& message) {
    args.insert(args.begin(), kind == HostKind::Desktop ? "zorvanth" : "zorvanth-headless");
    return parseHostOptions(kind, static_cast<int>(args.size()), const_cast<char**>(args.data()), options, message);
}

}  // namespace

TEST(HostOptions, BadValuesAreRefusedWithOneLineNamingTheProblem) {
    struct Case { HostKind kind; std::vector<const char*> args; const char* says; };
    // Some rows depend on the host: --fullscreen is unknown to the headless one, while the desktop
    // one accepts it in the next test. In the --screenshot row the next word is an option itself,
    // so it must not be taken as the file name.
    const Case cases[] = {
        {HostKind::Desktop, {"--difficulty", "easy", "--mission", "7"}, "easy has missions 1 to 6, not 7"},
        {HostKind::Desktop, {"--difficulty", "hard", "--mission", "0"}, "hard has missions 1 to 6, not 0"},
        {HostKind::Desktop, {"--difficulty", "infinity", "--mission", "2"}, "infinity has only mission 0"},
        {HostKind::Desktop, {"--difficulty", "nowhere", "--mission", "1"}, "unknown difficulty nowhere"},
        {HostKind::Desktop, {"--mission", "3"}, "--difficulty and --mission go together"},
        {HostKind::Desktop, {"--window", "4x6"}, "bad or missing value for --window: 4x6"},
        {HostKind::Desktop, {"--window"}, "bad or missing value for --window"},
        {HostKind::Desktop, {"--size", "640x960"}, "unknown option --size"},
        {HostKind::Headless, {"--screenshot", "--frames", "3"}, "bad or missing value for --screenshot"},
        {HostKind::Headless, {"--null-renderer", "--screenshot", "a.png"}, "--null-renderer does not draw"},
        {HostKind::Headless, {"--fullscreen"}, "unknown option --fullscreen"},
        {HostKind::Headless, {"--dt", "0"}, "bad or missing value for --dt: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Fresh options for each row, so a value stored by one parse cannot affect the next.
        HostOptions options;
        std::string message;
        EXPECT_EQ(parse(c.kind, c.args, options, message), ParseResult::Error);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The first newline must also be the last character. An empty message would pass here, as
        // size() - 1 wraps round to npos, but the check above already demands some text.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    }
}

TEST(HostOptions, GoodStartsVersionAndFullscreenAreAccepted) {
    struct Case { std::vector<const char*> args; int mission; };
    // Order does not matter, as the second row shows. The last row gives no mission and expects
    // -1, the value that means unset, and its seed shows that a negative number is accepted
    // although it begins with a dash.
    const Case cases[] = {
        {{"--difficulty", "easy", "--mission", "1"}, 1},
        {{"--mission", "6", "--difficulty", "hard"}, 6},
        {{"--difficulty", "infinity", "--mission", "0"}, 0},
        {{"--seed", "-5", "--fullscreen"}, -1},
    };
    for (const Case& c : cases) {
        HostOptions options;
        std::string message;
        EXPECT_EQ(parse(HostKind::Desktop, c.args, options, message), ParseResult::Run) << message;
        EXPECT_EQ(options.mission, c.mission);
    }
    HostOptions options;
    std::string message;
    EXPECT_EQ(parse(HostKind::Desktop, {"--fullscreen"}, options, message), ParseResult::Run);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(parse(HostKind::Desktop, {"--version"}, options, message), ParseResult::Version);
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(message.rfind("zorvanth ", 0), 0u) << message;
    EXPECT_EQ(parse(HostKind::Headless, {"--help"}, options, message), ParseResult::Help);
    EXPECT_NE(message.find("--version"), std::string::npos);
}
