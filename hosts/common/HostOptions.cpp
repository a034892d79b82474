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
#define ZV_VERSION "0"
#endif

namespace {

HostOptions g_options;

// Largest frame side a GL framebuffer here holds sensibly (8192 x 8192 is already 256 MiB).
constexpr long kMaxFrameSide = 8192;

bool parseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    errno = 0;
    long a = std::strtol(text, &end, 10);
    if (errno || end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (errno || end == second || *end != '\0') return false;
    if (a < 16 || b < 16 || a > kMaxFrameSide || b > kMaxFrameSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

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

std::string programName(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

// Where a battle may start: campaigns 1 to 6, the endless mode only at 0.
std::string battleStartError(const HostOptions& o) {
    const bool difficultyGiven = !o.difficulty.empty(), missionGiven = o.mission >= 0;
    if (!difficultyGiven && !missionGiven) return "";
    if (!difficultyGiven || !missionGiven) return "--difficulty and --mission go together";
    if (!isDifficultyName(o.difficulty))
        return "unknown difficulty " + o.difficulty + " (easy, normal, hard or infinity)";
    if (o.difficulty == "infinity" && o.mission != 0) return "infinity has only mission 0";
    if (o.difficulty != "infinity" && (o.mission < 1 || o.mission > 6))
        return o.difficulty + " has missions 1 to 6, not " + std::to_string(o.mission);
    return "";
}

bool parseSeconds(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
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
    isNumber = !errno && end != text && *end == '\0' && v == v;
    if (!isNumber || v < 0 || v > 1) return false;
    out = v;
    return true;
}

// Only a regular file: a folder, a device or a FIFO (which would block) is refused.
bool isRegularFile(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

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
    const long framesBefore = options.frames;
    options.frames = -1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc || looksLikeOption(argv[i + 1])) return false;
            *out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            message = hostUsage(kind, argv[0]);
            return ParseResult::Help;
        } else if (!std::strcmp(arg, "--version")) {
            message = hostVersion(argv[0]);
            return ParseResult::Version;
        } else if (desktop && !std::strcmp(arg, "--fullscreen")) {
            options.fullscreen = true;
        } else if (desktop && !std::strcmp(arg, "--window")) {
            if (!value(&v) || !parseSize(v, options.width, options.height)) goto bad;
        } else if (desktop && !std::strcmp(arg, "--touch-log")) {
            if (!value(&v) || !*v) goto bad;
            options.touchLog = v;
        } else if (!desktop && !std::strcmp(arg, "--size")) {
            if (!value(&v) || !parseSize(v, options.width, options.height)) goto bad;
        } else if (!desktop && !std::strcmp(arg, "--dt")) {
            if (!value(&v) || !parseSeconds(v, options.frameTime)) goto bad;
        } else if (!desktop && !std::strcmp(arg, "--frames")) {
            if (!value(&v) || !parseLong(v, 0, 100000000L, options.frames)) goto bad;
        } else if (!desktop && !std::strcmp(arg, "--screenshot")) {
            if (!value(&v) || !*v) goto bad;
            options.screenshot = v;
        } else if (!desktop && !std::strcmp(arg, "--touches")) {
            if (!value(&v) || !*v || !isRegularFile(v)) goto bad;
            options.touchScript = v;
        } else if (!desktop && !std::strcmp(arg, "--frame-stats")) {
            char* end = nullptr;
            if (!value(&v)) goto bad;
            options.frameStatsFrom = std::strtod(v, &end);
            if (end == v || *end || !(options.frameStatsFrom >= 0) || options.frameStatsFrom > 1e6) goto bad;
        } else if (!std::strcmp(arg, "--record")) {
            if (!value(&v) || !*v) goto bad;
            options.recordFile = v;
        } else if (!std::strcmp(arg, "--replay")) {
            if (!value(&v) || !*v) goto bad;
            options.replayFile = v;
        } else if (!std::strcmp(arg, "--events")) {
            if (!value(&v) || !*v) goto bad;
            options.eventsFile = v;
        } else if (!desktop && !std::strcmp(arg, "--until-end")) {
            options.untilEnd = true;
        } else if (!desktop && !std::strcmp(arg, "--null-renderer")) {
            options.nullRenderer = true;
        } else if (!std::strcmp(arg, "--seed")) {
            if (!value(&v) || !parseLong(v, -2147483647L - 1, 2147483647L, n)) goto bad;
            options.seed = n;
            options.seedGiven = true;
        } else if (!std::strcmp(arg, "--difficulty")) {
            if (!value(&v) || !*v) goto bad;
            options.difficulty = v;
        } else if (!std::strcmp(arg, "--mission")) {
            if (!value(&v) || !parseLong(v, 0, 99, n)) goto bad;
            options.mission = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--autopilot")) {
            options.autopilot = true;
            options.autopilotSkill = 1;
            bool isNumber = false;
            if (i + 1 < argc) {
                if (parseUnit(argv[i + 1], isNumber, options.autopilotSkill)) ++i;
                else if (isNumber) {
                    ++i;
                    goto bad;
                }
            }
        } else {
            message = name + ": unknown option " + arg + " (see --help)\n";
            return ParseResult::Error;
        }
        continue;
    bad:
        message = name + ": bad or missing value for " + arg + (v ? std::string(": ") + v : std::string()) +
                  " (see --help)\n";
        return ParseResult::Error;
    }
    std::string battle = battleStartError(options);
    if (!battle.empty()) {
        message = name + ": " + battle + "\n";
        return ParseResult::Error;
    }
    if (options.nullRenderer && !options.screenshot.empty()) {
        message = name + ": --screenshot needs pictures, which --null-renderer does not draw\n";
        return ParseResult::Error;
    }
    // An hour of play caps a run that waits for the battle's end.
    if (!desktop && options.frames < 0) options.frames = framesBefore >= 0 ? framesBefore : options.untilEnd ? 216000 : 600;
    if (!options.replayFile.empty() &&
        (!options.recordFile.empty() || !options.touchScript.empty() || !options.difficulty.empty() || options.mission >= 0)) {
        message = name + ": --replay brings its own battle and input: no --record, --touches, --difficulty or --mission with it\n";
        return ParseResult::Error;
    }
    if (!options.recordFile.empty() && options.difficulty.empty()) {
        message = name + ": --record needs the battle to record: --difficulty and --mission\n";
        return ParseResult::Error;
    }
    if (!desktop && options.width == 0) {
        options.width = 640;
        options.height = 960;
    }
    return ParseResult::Run;
}

const HostOptions& hostOptions() { return g_options; }
void setHostOptions(const HostOptions& options) { g_options = options; }
