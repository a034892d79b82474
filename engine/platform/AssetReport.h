#pragma once
// One line on stderr for each asset that is missing or damaged, naming the file, so a broken
// install is never met with silence. Each name is reported once per process.
#include <string>

namespace eng {

class AssetReport {
public:
    // "zorvanth: asset NAME: PROBLEM" on stderr, the first time NAME is reported.
    static void problem(const std::string& name, const std::string& what);
    // Names reported so far (tests).
    static size_t count();
    static bool wasReported(const std::string& name);
    // Forgets what was reported (tests).
    static void clear();
};

}  // namespace eng
