/*
 * Turns argv into a HostOptions, or into a message and the reason to stop. parseHostOptions walks
 * the arguments once, offering each to the reader of its host kind and then to the shared reader;
 * a reader that takes a value moves the common position past it. Checks that involve several
 * options wait until all are read, so the order on the command line does not matter. Defaults that
 * depend on the host are filled in after that. The result belongs to the caller until
 * setHostOptions copies it into the global that hostOptions() returns.
 */
#include "hosts/common/HostOptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/FileUtils.h"
#include "hosts/common/GameStart.h"

#ifndef ZV_VERSION
// Used when the build defines no version. Whatever replaces it must be a string literal too,
// because hostVersion joins it to its neighbours by literal concatenation.
#define ZV_VERSION "0"
#endif

namespace {

// One copy for the process, replaced as a whole by setHostOptions; a reference taken from
// hostOptions() sees the new values.
HostOptions g_options;

// Largest frame side a GL framebuffer here holds sensibly (8192 x 8192 is already 256 MiB).
constexpr long kMaxFrameSide = 8192;

// Reads "640x960" in two steps: the first strtol stops at the x, the second starts after it and
// must reach the end of the text. w and h are written only when both sides pass, so a refused size
// leaves them as they were.
bool parseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an old error would otherwise
    // refuse a good number.
    errno = 0;
    long a = std::strtol(text, &end, 10);
    if (errno || end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (errno || end == second || *end != '\0') return false;
    // Checked while still long, which makes the casts to int below lossless.
    if (a < 16 || b < 16 || a > kMaxFrameSide || b > kMaxFrameSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Takes the whole text as a decimal number within min and max, both included: "12a", "" and an
// overflowing number are refused, and out keeps its old value then.
bool parseLong(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// A value that is the next option: the option before it was given none.
bool looksLikeOption(const char* text) { return text[0] == '-' && text[1] == '-'; }

// "/usr/bin/game" gives "game"; a name without a slash is returned whole.
std::string programName(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

bool parseSeconds(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    // Written as !(v > 0) so that NaN, which strtod accepts as text, is refused along with zero
    // and negatives. The longest frame is one second.
    if (errno || end == text || *end != '\0' || !(v > 0) || v > 1.0) return false;
    // Frames run on float seconds: a value that is 0 or subnormal as a float is no frame time.
    if (!std::isnormal(static_cast<float>(v))) return false;
    out = v;
    return true;
}

// A number from 0 to 1, the whole text.
bool parseUnit(const char* text, bool& isNumber, double& out) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    // v == v is false only for NaN, so "nan" does not count as a number. isNumber lets the caller
    // tell "1.5", a number out of range, from text that is no number at all.
    isNumber = !errno && end != text && *end == '\0' && v == v;
    if (!isNumber || v < 0 || v > 1) return false;
    out = v;
    return true;
}

// Only a regular file: a folder, a device or a FIFO (which would block) is refused.
bool isRegularFile(const char* path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes; a missing file makes stat
    // fail and is refused.
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The arguments being read; `at` is the option in hand.
struct OptionArgs {
    int argc;
    char** argv;
    int at;
    // The option's value: the next argument, unless it is missing or is the next option.
    bool value(const char** out) {
        // Only a double dash marks an option, so "--seed -5" still gets its negative value. On
        // failure the position stays and out is not written.
        if (at + 1 >= argc || looksLikeOption(argv[at + 1])) return false;
        *out = argv[++at];
        return true;
    }
};

// NotOurs passes the option on to the next reader; Bad ends the parse with an error about its
// value.
enum class OptionRead { Taken, Bad, NotOurs };

OptionRead taken(bool good) { return good ? OptionRead::Taken : OptionRead::Bad; }

// A file name: any text but the empty one.
bool readName(OptionArgs& args, const char*& v, std::string& out) {
    // v is set even when the name turns out empty, so the error message can tell an empty value
    // from a missing one.
    if (!args.value(&v) || !*v) return false;
    out = v;
    return true;
}

// Leaves args.at on the last argument it used, as the other readers do; the loop in
// parseHostOptions then steps to the next option. v hands the value back for the error message.
OptionRead readDesktopOption(OptionArgs& args, HostOptions& options, const char*& v) {
    const char* arg = args.argv[args.at];
    if (!std::strcmp(arg, "--fullscreen")) {
        options.fullscreen = true;
        return OptionRead::Taken;
    }
    if (!std::strcmp(arg, "--window")) return taken(args.value(&v) && parseSize(v, options.width, options.height));
    if (!std::strcmp(arg, "--touch-log")) return taken(readName(args, v, options.touchLog));
    return OptionRead::NotOurs;
}

OptionRead readHeadlessOption(OptionArgs& args, HostOptions& options, const char*& v) {
    const char* arg = args.argv[args.at];
    if (!std::strcmp(arg, "--size")) return taken(args.value(&v) && parseSize(v, options.width, options.height));
    if (!std::strcmp(arg, "--dt")) return taken(args.value(&v) && parseSeconds(v, options.frameTime));
    if (!std::strcmp(arg, "--frames")) return taken(args.value(&v) && parseLong(v, 0, 100000000L, options.frames));
    if (!std::strcmp(arg, "--screenshot")) return taken(readName(args, v, options.screenshot));
    if (!std::strcmp(arg, "--touches")) {
        // The script has to exist already at parse time, unlike the file names that go through
        // readName.
        if (!args.value(&v) || !*v || !isRegularFile(v)) return OptionRead::Bad;
        options.touchScript = v;
        return OptionRead::Taken;
    }
    if (!std::strcmp(arg, "--frame-stats")) {
        char* end = nullptr;
        if (!args.value(&v)) return OptionRead::Bad;
        options.frameStatsFrom = std::strtod(v, &end);
        // NaN fails both comparisons. The field may already hold a refused value here, but Bad
        // ends the parse.
        return taken(end != v && !*end && options.frameStatsFrom >= 0 && options.frameStatsFrom <= 1e6);
    }
    if (!std::strcmp(arg, "--until-end")) {
        options.untilEnd = true;
        return OptionRead::Taken;
    }
    if (!std::strcmp(arg, "--null-renderer")) {
        options.nullRenderer = true;
        return OptionRead::Taken;
    }
    return OptionRead::NotOurs;
}

// --autopilot takes a skill when the next argument is a number; one outside 0 to 1 is bad.
OptionRead readAutopilot(OptionArgs& args, HostOptions& options) {
    options.autopilot = true;
    options.autopilotSkill = 1;
    // As the last argument it has no value to look at, and full skill stands.
    if (args.at + 1 >= args.argc) return OptionRead::Taken;
    bool isNumber = false;
    // The next argument is only looked at, and skipped if it was used: "--autopilot 0.5" takes
    // both, while "--autopilot --seed 3" leaves --seed for the next round. A failed parseUnit does
    // not touch the skill, so it stays 1.
    if (parseUnit(args.argv[args.at + 1], isNumber, options.autopilotSkill)) ++args.at;
    else if (isNumber) return OptionRead::Bad;
    return OptionRead::Taken;
}

OptionRead readSharedOption(OptionArgs& args, HostOptions& options, const char*& v) {
    const char* arg = args.argv[args.at];
    long n = 0;
    if (!std::strcmp(arg, "--record")) return taken(readName(args, v, options.recordFile));
    if (!std::strcmp(arg, "--replay")) return taken(readName(args, v, options.replayFile));
    if (!std::strcmp(arg, "--events")) return taken(readName(args, v, options.eventsFile));
    if (!std::strcmp(arg, "--seed")) {
        // The range is a signed 32-bit integer, as srand48 uses only 32 bits of its argument. The
        // minimum is written as a subtraction because 2147483648 does not fit a 32-bit long.
        if (!args.value(&v) || !parseLong(v, -2147483647L - 1, 2147483647L, n)) return OptionRead::Bad;
        options.seed = n;
        options.seedGiven = true;
        return OptionRead::Taken;
    }
    if (!std::strcmp(arg, "--difficulty")) return taken(readName(args, v, options.difficulty));
    if (!std::strcmp(arg, "--mission")) {
        // Only a rough range; battleOptionsError decides later which missions the chosen
        // difficulty has.
        if (!args.value(&v) || !parseLong(v, 0, 99, n)) return OptionRead::Bad;
        options.mission = static_cast<int>(n);
        return OptionRead::Taken;
    }
    if (!std::strcmp(arg, "--autopilot")) return readAutopilot(args, options);
    return OptionRead::NotOurs;
}

// A battle that cannot start, or pictures asked of the null renderer; "" when neither.
std::string battleOrPictureError(const HostOptions& options) {
    std::string battle = battleOptionsError(options);
    if (!battle.empty()) return battle;
    if (options.nullRenderer && !options.screenshot.empty())
        return "--screenshot needs pictures, which --null-renderer does not draw";
    return "";
}

// A replay with a battle or input of its own, or a recording of no battle; "" when neither.
std::string replayOrRecordError(const HostOptions& options) {
    // Looks for a battle in the options, so it must run before a replay's header is adopted into
    // them; afterwards the replay's own battle would count as a conflict.
    if (!options.replayFile.empty() && (!options.recordFile.empty() || !options.touchScript.empty() ||
                                        !options.difficulty.empty() || options.mission >= 0))
        return "--replay brings its own battle and input: no --record, --touches, --difficulty or --mission with it";
    // The difficulty alone is enough to test: battleOptionsError has already refused one without a
    // mission.
    if (!options.recordFile.empty() && options.difficulty.empty())
        return "--record needs the battle to record: --difficulty and --mission";
    return "";
}

// Headless: 600 frames, or as many as before this parse; an hour of play caps a run that
// waits for the battle's end.
void fillFrameCount(bool desktop, long framesBefore, HostOptions& options) {
    // A given --frames is kept, even 0. The cap of 216000 is 3600 seconds at the default 60 frames
    // a second, so another --dt changes how much game time it covers.
    if (!desktop && options.frames < 0)
        options.frames = framesBefore >= 0 ? framesBefore : options.untilEnd ? 216000 : 600;
}

void fillFrameSize(bool desktop, HostOptions& options) {
    // Width alone tells whether --size was given, because parseSize sets both sides or neither and
    // accepts no 0.
    if (!desktop && options.width == 0) {
        options.width = 640;
        options.height = 960;
    }
}

}  // namespace

std::string battleOptionsError(const HostOptions& o) {
    // Mission 0 counts as given; only the default -1 does not.
    const bool difficultyGiven = !o.difficulty.empty(), missionGiven = o.mission >= 0;
    if (!difficultyGiven && !missionGiven) return "";
    if (!difficultyGiven || !missionGiven) return "--difficulty and --mission go together";
    if (!isDifficultyName(o.difficulty))
        return "unknown difficulty " + o.difficulty + " (easy, normal, hard or infinity)";
    // Examples: infinity with 0 and hard with 6 pass, while infinity with 1, normal with 0 and
    // easy with 7 are refused.
    if (o.difficulty == "infinity" && o.mission != 0) return "infinity has only mission 0";
    if (o.difficulty != "infinity" && (o.mission < 1 || o.mission > 6))
        return o.difficulty + " has missions 1 to 6, not " + std::to_string(o.mission);
    return "";
}

std::string hostUsage(HostKind kind, const char* program) {
    std::string text = std::string("Usage: ") + program + " [options]\n\nOptions:\n";
    if (kind == HostKind::Desktop) {
        text +=
            "  --window WxH        window size in pixels (default 640x960, or the last one; shrunk to\n"
            "                      fit the screen)\n"
            "  --fullscreen        start in fullscreen (F11 or Alt+Enter switches)\n"
            "  --touch-log FILE    append every touch that begins, in design points, to FILE\n";
    } else {
        text +=
            "  --size WxH          frame size in pixels (default 640x960)\n"
            "  --dt SECONDS        fixed frame time (default 1/60)\n"
            "  --frames N          number of frames to run (default 600)\n"
            "  --screenshot FILE   write the last frame to FILE (PNG)\n"
            "  --null-renderer     draw through the null renderer (no GL at all)\n"
            "  --touches FILE      play back timed touches, one a line: SECONDS began|moved|ended X Y\n"
            "                      (design points; lines starting with # are comments)\n"
            "  --frame-stats SECONDS  from SECONDS of game time on, count heap allocations (allocs_after=)\n"
            "                      and print the worst and 99th-percentile frame times to stderr\n"
            "  --until-end         stop when the battle ends (--frames then caps the run; default 1 hour)\n";
    }
    text +=
        "  --record FILE       write the battle started by --difficulty/--mission to a replay FILE\n"
        "  --replay FILE       play a replay FILE (headless: verify it; desktop: watch it)\n"
        "  --events FILE       write one line per battle event to FILE\n";
    text +=
        "  --seed N            seed of the random generator\n"
        "  --difficulty NAME   with --mission: start a battle of this difficulty (easy, normal,\n"
        "                      hard, infinity)\n"
        "  --mission N         with --difficulty: start a battle at this mission (0 endless)\n"
        "  --autopilot [SKILL] the autopilot plays the battles by touch; SKILL from 0 (weak) to 1\n"
        "                      (strong, the default)\n"
        "  --version           show the version\n"
        "  --help              show this text\n"
        "\nEnvironment: ZORVANTH_ASSETS (asset folder), ZORVANTH_DATA_DIR (settings folder).\n";
    text += "Assets in use: " + eng::FileUtils::instance().getAssetRoot() + "\n";
    return text;
}

std::string hostVersion(const char* program) { return programName(program) + " " ZV_VERSION "\n"; }

ParseResult parseHostOptions(HostKind kind, int argc, char** argv, HostOptions& options, std::string& message) {
    const bool desktop = kind == HostKind::Desktop;
    const std::string name = programName(argc > 0 ? argv[0] : "zorvanth");
    // The earlier count is set aside and the field reset to -1, so that after the loop -1 means
    // --frames was not on this command line. On the desktop it stays -1, which means no limit.
    const long framesBefore = options.frames;
    options.frames = -1;
    for (OptionArgs args{argc, argv, 1}; args.at < argc; ++args.at) {
        const char* arg = argv[args.at];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            // Help and version win at once over whatever follows them, but an error in an earlier
            // argument is reported first.
            message = hostUsage(kind, argv[0]);
            return ParseResult::Help;
        }
        if (!std::strcmp(arg, "--version")) {
            message = hostVersion(argv[0]);
            return ParseResult::Version;
        }
        // Reset for each option; still null after a Bad read, it means no value was taken, and the
        // message then names only the option.
        const char* v = nullptr;
        OptionRead read = desktop ? readDesktopOption(args, options, v) : readHeadlessOption(args, options, v);
        // The shared reader sees the option only if the host's own did not know it, so --size on
        // the desktop ends as unknown.
        if (read == OptionRead::NotOurs) read = readSharedOption(args, options, v);
        if (read == OptionRead::NotOurs) {
            message = name + ": unknown option " + arg + " (see --help)\n";
            return ParseResult::Error;
        }
        if (read == OptionRead::Bad) {
            // arg still points at the option itself, though the reader may have moved args.at on
            // to its value.
            message = name + ": bad or missing value for " + arg + (v ? std::string(": ") + v : std::string()) +
                      " (see --help)\n";
            return ParseResult::Error;
        }
    }
    // Only the first problem is reported. This check comes first because the replay and record
    // check relies on difficulty and mission being paired.
    std::string wrong = battleOrPictureError(options);
    if (wrong.empty()) {
        fillFrameCount(desktop, framesBefore, options);
        wrong = replayOrRecordError(options);
    }
    if (!wrong.empty()) {
        message = name + ": " + wrong + "\n";
        return ParseResult::Error;
    }
    fillFrameSize(desktop, options);
    return ParseResult::Run;
}

const HostOptions& hostOptions() { return g_options; }
void setHostOptions(const HostOptions& options) { g_options = options; }
