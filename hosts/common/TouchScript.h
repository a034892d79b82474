#pragma once
// Timed touches of one finger for the headless host: one `SECONDS PHASE X Y` a line, X and Y
// in design points; blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

struct ScriptedTouch {
    double time;
    int phase;  // 0 began, 1 moved, 2 ended
    float x, y;
};

// Parses the text of a touch file; false with "NAME:LINE: why" in `error` at the first line
// not understood. `name` only labels the message.
bool parseTouchScript(const std::string& text, const std::string& name, std::vector<ScriptedTouch>& out,
                      std::string& error);
// Reads and parses a touch file (a regular file of at most kMaxTouchFileBytes).
bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error);
constexpr long kMaxTouchFileBytes = 16L * 1024 * 1024;
