/*
 * Collects copies of small pictures, then lays them out in rows and copies them into one
 * zero-filled sheet that becomes a texture. add() hands out a position in entries_ as the
 * picture's index, build() fills in that entry's x and y, and rectOf() reads them back, so the
 * additions come first, then build(), then the lookups.
 */
#include "engine/render/PictureAtlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Clear texels between pictures: linear sampling of a scaled picture reads one beyond its edge.
constexpr int kBorder = 2;
constexpr int kAtlasWidth = 512;

// Doubles from 1 until n is reached: 300 gives 512, 256 stays 256, and zero or less gives 1.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

int PictureAtlas::add(const uint8_t* rgba, int width, int height) {
    // With a border on both sides the widest picture accepted is 512 - 4 = 508. A refused picture
    // uses up no index.
    if (!rgba || width <= 0 || height <= 0 || width + 2 * kBorder > kAtlasWidth || height > 2048) return -1;
    Entry e;
    e.width = width;
    e.height = height;
    e.rgba.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    entries_.push_back(std::move(e));
    return int(entries_.size()) - 1;
}

int PictureAtlas::addImageFile(const std::string& name) {
    std::vector<char> data = FileUtils::instance().getFileData(name);
    Image image;
    if (data.empty() || !image.loadPng(data.data(), data.size())) {
        AssetReport::problem(name, data.empty() ? "missing" : image.error());
        return -1;
    }
    image.premultiply();
    return add(image.pixels().data(), image.width(), image.height());
}

Texture* PictureAtlas::build() {
    if (entries_.empty()) return nullptr;
    // Tallest first, in rows across a fixed width.
    std::vector<size_t> order(entries_.size());
    // Positions are sorted, not the entries, because indices already returned by add() must keep
    // naming the same pictures.
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries_[a].height > entries_[b].height; });
    int x = kBorder, y = kBorder, rowHeight = 0;
    for (size_t i : order) {
        Entry& e = entries_[i];
        // After pictures 300 and 200 wide, x is 2 + 302 + 202 = 506; one 10 wide would need 518,
        // so it starts a new row.
        if (x + e.width + kBorder > kAtlasWidth) {
            x = kBorder;
            y += rowHeight + kBorder;
            rowHeight = 0;
        }
        e.x = x;
        e.y = y;
        x += e.width + kBorder;
        rowHeight = std::max(rowHeight, e.height);
    }
    width_ = kAtlasWidth;
    height_ = nextPowerOfTwo(y + rowHeight + kBorder);
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4, 0);
    for (Entry& e : entries_) {
        for (int row = 0; row < e.height; ++row)
            std::memcpy(&pixels[(size_t(e.y + row) * size_t(width_) + size_t(e.x)) * 4],
                        &e.rgba[size_t(row) * size_t(e.width) * 4], size_t(e.width) * 4);
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(e.rgba);
    }
    return Texture::createWithData(pixels.data(), width_, height_, true);
}

Rect PictureAtlas::rectOf(int index) const {
    if (index < 0 || size_t(index) >= entries_.size()) return Rect();
    const Entry& e = entries_[size_t(index)];
    return Rect(float(e.x), float(e.y), float(e.width), float(e.height));
}

}  // namespace eng
