#include "hosts/common/HostOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HostOptions g_options;

bool parseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    errno = 0;
    long a = std::strtol(text, &end, 10);
    if (errno || end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (errno || end == second || *end != '\0') return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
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

bool parseSeconds(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    if (errno || end == text || *end != '\0' || !(v > 0) || v > 1.0) return false;
    out = v;
    return true;
}

}  // namespace

std::string hostUsage(HostKind kind, const char* program) {
    std::string text = std::string("Usage: ") + program + " [options]\n\nOptions:\n";
    if (kind == HostKind::Desktop) {
        text +=
            "  --window WxH        window size in pixels (default 640x960, shrunk to fit the screen)\n"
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
            "                      and print the worst and 99th-percentile frame times to stderr\n";
    }
    text +=
        "  --seed N            seed of the random generator\n"
        "  --difficulty NAME   with --mission: start a battle of this difficulty (easy, normal,\n"
        "                      hard, infinity)\n"
        "  --mission N         with --difficulty: start a battle at this mission (0 endless)\n"
        "  --help              show this text\n"
        "\nEnvironment: ZORVANTH_ASSETS (asset folder), ZORVANTH_DATA_DIR (settings folder).\n";
    return text;
}

ParseResult parseHostOptions(HostKind kind, int argc, char** argv, HostOptions& options, std::string& message) {
    const bool desktop = kind == HostKind::Desktop;
    if (!desktop && options.frames < 0) options.frames = 600;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            message = hostUsage(kind, argv[0]);
            return ParseResult::Help;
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
            if (!value(&v) || !*v) goto bad;
            options.touchScript = v;
        } else if (!desktop && !std::strcmp(arg, "--frame-stats")) {
            char* end = nullptr;
            if (!value(&v)) goto bad;
            options.frameStatsFrom = std::strtod(v, &end);
            if (end == v || *end || !(options.frameStatsFrom >= 0) || options.frameStatsFrom > 1e6) goto bad;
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
        } else {
            message = std::string("unknown option: ") + arg + "\n" + hostUsage(kind, argv[0]);
            return ParseResult::Error;
        }
        continue;
    bad:
        message = std::string("bad or missing value for ") + arg + "\n" + hostUsage(kind, argv[0]);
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
