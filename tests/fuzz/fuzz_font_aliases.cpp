// Any bytes as the font alias table of an asset folder: whatever it maps, a font name resolves
// to nothing or to a regular file inside the folder, never outside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "engine/platform/FileUtils.h"

namespace {

// A small asset folder with a font, a folder and a file beside it that aliases must not reach.
const std::string& root() {
    static std::string folder = [] {
        char pattern[] = "/tmp/zv-fuzz-aliases-XXXXXX";
        std::string base = mkdtemp(pattern);
        ::mkdir((base + "/assets").c_str(), 0755);
        ::mkdir((base + "/assets/fonts").c_str(), 0755);
        for (const char* name : {"/assets/fonts/Real.ttf", "/outside.ttf"}) {
            if (FILE* f = std::fopen((base + name).c_str(), "w")) std::fclose(f);
        }
        return base + "/assets";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string table = root() + "/" + eng::FileUtils::aliasFileName();
    if (FILE* f = std::fopen(table.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    files.setAssetRoot(root());
    for (const char* name : {"HoeflerText-Black.ttf", "HoeflerText.ttf", "ArialRoundedMT-Bold.ttf", "Real.ttf",
                             "fonts/Real.ttf", "../outside.ttf", "a"}) {
        const std::string path = files.fullPathForFilename(name);
        if (path.empty()) continue;
        struct stat st;
        const bool inside = path.compare(0, root().size() + 1, root() + "/") == 0 &&
                            path.find("/../") == std::string::npos && ::stat(path.c_str(), &st) == 0 &&
                            S_ISREG(st.st_mode);
        if (!inside) {
            std::fprintf(stderr, "alias of %s left the asset folder: %s\n", name, path.c_str());
            std::abort();
        }
    }
    return 0;
}
