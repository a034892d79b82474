#pragma once
// Packs small pictures (premultiplied RGBA rows, top row first) into one texture, so that
// a display made of many of them draws in one call. Pictures are placed in rows with a clear
// border around each, so linear sampling never reaches a neighbour.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Texture;

class PictureAtlas {
public:
    // Index of the picture added (its rectangle is known after build), or -1 on bad sizes.
    int add(const uint8_t* rgba, int width, int height);
    // An image resource, decoded and premultiplied; -1 when missing or undecodable.
    int addImageFile(const std::string& name);
    // Packs everything into one texture (auto-released); the pixels given are freed. Null when
    // nothing was added or the device refused it.
    Texture* build();
    // Rectangle of picture `index` in the built texture, in pixels from the top left.
    Rect rectOf(int index) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Entry {
        int width = 0, height = 0;
        int x = 0, y = 0;
        std::vector<uint8_t> rgba;
    };
    std::vector<Entry> entries_;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
