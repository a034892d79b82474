#pragma once
// Decoded RGBA8 picture, top row first. PNG in and out through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    // Decodes a PNG held in memory; straight alpha. False on anything that is not a PNG, is
    // damaged, or declares a side over kMaxSide (checked before any pixel is decoded); error()
    // then says which.
    bool loadPng(const void* data, size_t size);
    const std::string& error() const { return error_; }
    // Largest side of a picture the game loads (its largest sheet is about 1200 points).
    static constexpr unsigned kMaxSide = 2048;
    bool loadPngFile(const std::string& path);
    // Multiplies colour by alpha in place (once).
    void premultiply();
    bool isPremultiplied() const { return premultiplied_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    std::vector<uint8_t>& pixels() { return rgba_; }
    void assign(int width, int height, std::vector<uint8_t> rgba, bool premultiplied);

    // Writes RGBA rows (top row first unless `bottomUp`) as a PNG file.
    static bool savePng(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp = false);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    bool premultiplied_ = false;
    std::string error_;
};

}  // namespace eng
