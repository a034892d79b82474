/*
 * Creates the subfolders named below root, then fills an RGBA buffer with one colour and saves it
 * as PNG.
 */
#include "support/TestPictures.h"

#include <sys/stat.h>

#include <vector>

#include "engine/render/Image.h"

namespace zvtest {

void writePicture(const std::string& root, const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                  uint8_t a) {
    const std::string path = root + "/" + name;
    // The search starts past root, so root must already exist; "a/b.png" makes only root/a. mkdir
    // failing on an existing folder is harmless.
    for (size_t slash = path.find('/', root.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    // Four bytes per pixel: 2 x 3 gives 24.
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    eng::Image::savePng(path, w, h, rgba.data());
}

}  // namespace zvtest
