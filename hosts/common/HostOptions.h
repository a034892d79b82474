#pragma once
// Command-line options of the hosts, parsed once at start-up. The application reads them
// through hostOptions() (difficulty and mission to start with, for instance).
#include <string>

enum class HostKind { Desktop, Headless };

struct HostOptions {
    // Desktop: window size in pixels (0 = default, shrunk to fit the screen).
    // Headless: frame size in pixels.
    int width = 0, height = 0;
    // Headless: fixed frame time in seconds and number of frames (-1 = run until quit).
    double frameTime = 1.0 / 60.0;
    long frames = -1;
    // Seed of the 48-bit random generator; applied only when given.
    bool seedGiven = false;
    long seed = 0;
    // Headless: the last frame is written here as PNG.
    std::string screenshot;
    bool nullRenderer = false;
    // Desktop: every touch that begins is appended here in design points (tests).
    std::string touchLog;
    // Where to start (empty / -1: the game's own choice).
    std::string difficulty;
    int mission = -1;
    // Headless: timed touches `SECONDS PHASE X Y` (design points) to play back.
    std::string touchScript;
    // Headless: from this many seconds of game time on, count heap allocations and time each
    // frame (-1 = off); the count joins the facts, the frame times go to stderr.
    double frameStatsFrom = -1;
};

enum class ParseResult { Run, Help, Error };

// Parses argv into `options`; `message` gets the help text or the error.
ParseResult parseHostOptions(HostKind kind, int argc, char** argv, HostOptions& options, std::string& message);
std::string hostUsage(HostKind kind, const char* program);

// The options of this run (defaults until a host sets them).
const HostOptions& hostOptions();
void setHostOptions(const HostOptions& options);
