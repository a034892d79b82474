#pragma once
// The assets the game names, gathered from its code, the mission data and
// tools/asset-names.txt, for the asset test.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace zvtest {

// The source tree this test was built from.
const std::filesystem::path& sourceRoot();
// Where the assets are: ZORVANTH_ASSETS, or the tree's assets/.
std::filesystem::path assetRoot();

std::string readFile(const std::filesystem::path& p);
bool endsWith(const std::string& s, const std::string& tail);

struct Gathered {
    std::set<std::string> files;                // relative to the asset root
    std::set<std::string> fonts;                // the game's font names
    std::map<std::string, std::string> frames;  // frame name -> sheet ("" = any sheet)
    std::map<std::string, std::string> origin;  // name -> where it was found
    std::set<std::string> text;                 // string literals of the game (characters it writes)
};

// Gathered once, on first use.
const Gathered& gathered();

}  // namespace zvtest
