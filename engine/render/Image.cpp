/*
 * Turns PNG bytes into a tightly packed RGBA8 buffer through libpng's simplified API, and writes
 * such a buffer back to a file. Loading from a path reads the whole file and hands it to the
 * memory decoder. Size and pixels are replaced only once decoding has succeeded, so a failed
 * decode keeps the previous picture and leaves its reason in the error text.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

bool Image::loadPng(const void* data, size_t size) {
    error_.clear();
    // The size test comes first because the signature check reads eight bytes.
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
        error_ = size == 0 ? "empty file" : "not a PNG";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error_ = std::string("damaged PNG header (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng convert grey, palette and 16-bit sources, so later code can
    // count on four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    // The header is checked before allocating: a small file may declare a huge picture.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        error_ = "declares " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                 " pixels, over the limit of " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
        png_image_free(&image);
        return false;
    }
    // With both sides capped at 2048 this is at most 2048 * 2048 * 4 bytes, 16 MiB.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error_ = std::string("damaged PNG data (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    width_ = int(image.width);
    height_ = int(image.height);
    rgba_ = std::move(pixels);
    premultiplied_ = false;
    return true;
}

bool Image::loadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadPng(data.data(), data.size());
}

void Image::premultiply() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < rgba_.size(); i += 4) {
        unsigned a = rgba_[i + 3];
        // Adding 127 rounds to nearest: colour 3 at alpha 128 gives (384 + 127) / 255 = 2, where
        // plain division would give 1. At alpha 255 the colour stays unchanged.
        rgba_[i] = uint8_t((rgba_[i] * a + 127) / 255);
        rgba_[i + 1] = uint8_t((rgba_[i + 1] * a + 127) / 255);
        rgba_[i + 2] = uint8_t((rgba_[i + 2] * a + 127) / 255);
    }
    premultiplied_ = true;
}

// The flag is taken on trust and must match the data, since premultiply() does nothing when it is
// already set.
void Image::assign(int width, int height, std::vector<uint8_t> rgba, bool premultiplied) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    premultiplied_ = premultiplied;
}

bool Image::savePng(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp) {
    if (!rgba || width <= 0 || height <= 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_int_32 stride = png_int_32(width) * 4;
    // A negative stride tells libpng the bottom row comes first (GL read-back order).
    if (bottomUp) stride = -stride;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgba, stride, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace eng
