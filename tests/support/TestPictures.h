#pragma once
// Small generated pictures standing in for the game's images in headless tests.
#include <cstdint>
#include <string>

namespace zvtest {

// Writes a w x h PNG of one colour at root/name, creating the folders on the way.
void writePicture(const std::string& root, const std::string& name, int w, int h, uint8_t r = 200, uint8_t g = 200,
                  uint8_t b = 200, uint8_t a = 200);

}  // namespace zvtest
