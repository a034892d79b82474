#pragma once
// A PNG decoded through the library the game uses, for checks on the shipped pictures.
#include <filesystem>
#include <vector>

namespace zvtest {

struct Picture {
    bool ok = false;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // straight RGBA, rows top to bottom
    unsigned char alphaAt(int x, int y) const { return rgba[(size_t(y) * w + x) * 4 + 3]; }
};

// ok stays false when the file is missing or does not decode.
Picture loadPicture(const std::filesystem::path& p);

}  // namespace zvtest
