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
    // Desktop: start in desktop fullscreen.
    bool fullscreen = false;
    // The battle is written to this replay file.
    std::string recordFile;
    // A replay to play: verified on the headless host, shown on the desktop.
    std::string replayFile;
    // One line per battle event is written here.
    std::string eventsFile;
    // Headless: stop when the battle ends (--frames then only caps the run).
    bool untilEnd = false;
    // The autopilot plays every battle through the touch path; skill 0 (weak) to 1 (strong).
    bool autopilot = false;
    double autopilotSkill = 1;
};

// Help and Version leave their text in `message`; Error leaves one line saying what is wrong.
enum class ParseResult { Run, Help, Error, Version };

// Parses argv into `options`; `message` gets the help text or the error.
ParseResult parseHostOptions(HostKind kind, int argc, char** argv, HostOptions& options, std::string& message);
std::string hostUsage(HostKind kind, const char* program);
// "zorvanth 1.0.0" (the program's name as given).
std::string hostVersion(const char* program);
// Where a battle may start: campaigns 1 to 6, the endless mode only at 0, and difficulty and
// mission given together. "" when the options start no battle or a good one, else what is wrong.
std::string battleOptionsError(const HostOptions& options);

// The options of this run (defaults until a host sets them).
const HostOptions& hostOptions();
void setHostOptions(const HostOptions& options);
