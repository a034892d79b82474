/*
 * Decodes a PNG with libpng's simplified API; ok is set last, after the whole picture has been
 * read.
 */
#include "support/PngPicture.h"

#include <png.h>

#include <cstring>

namespace zvtest {

Picture loadPicture(const std::filesystem::path& p) {
    Picture pic;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, p.string().c_str())) return pic;
    // Must precede PNG_IMAGE_SIZE, which computes the buffer size from this format.
    img.format = PNG_FORMAT_RGBA;
    pic.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pic.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return pic;
    }
    pic.ok = true;
    pic.w = int(img.width);
    pic.h = int(img.height);
    return pic;
}

}  // namespace zvtest
