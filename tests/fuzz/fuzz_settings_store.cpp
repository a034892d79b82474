// Any bytes as the settings file: it is read or kept aside, never trusted half-way; what was
// read saves and reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace {

const std::string& folder() {
    static std::string dir = [] {
        char pattern[] = "/tmp/zv-fuzz-store-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return dir;
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    if (store.getDirectory() != folder()) store.setDirectory(folder());
    const std::string path = store.getFilePath();
    ::unlink((path + ".bad").c_str());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    store.reload();
    if (!exists(path)) {
        // Kept aside whole.
        if (!exists(path + ".bad")) std::abort();
        return 0;
    }
    // Read: the same values must survive a save and a new read, and the file stays.
    const std::string probe = store.getStringForKey("gameDifficulty", "?") + "|" +
                              std::to_string(store.getIntegerForKey("gameMission", -7)) + "|" +
                              std::to_string(store.getFloatForKey("musicVolume", -7)) + "|" +
                              std::to_string(store.getBoolForKey("relativeControl", true));
    if (!store.flush()) std::abort();
    store.reload();
    const std::string again = store.getStringForKey("gameDifficulty", "?") + "|" +
                              std::to_string(store.getIntegerForKey("gameMission", -7)) + "|" +
                              std::to_string(store.getFloatForKey("musicVolume", -7)) + "|" +
                              std::to_string(store.getBoolForKey("relativeControl", true));
    if (!exists(path) || probe != again) {
        std::fprintf(stderr, "store changed on a round trip: %s vs %s\n", probe.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
