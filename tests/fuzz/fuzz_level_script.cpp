// Any bytes as a level script; every entry's values are read the way the battle reads them.
#include <cstddef>
#include <cstdint>

#include "battle/LevelScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelPath path;
    parseLevelScript(reinterpret_cast<const char*>(data), size, path);
    LevelPaths paths;
    paths.push_back(path);
    LevelPaths backup = copyLevelPaths(paths);
    for (const auto& entry : backup.front()) {
        for (const auto& kv : entry->attribute) {
            (void)entry->getFloat(kv.first);
            (void)entry->getInt(kv.first);
            (void)entry->getBool(kv.first);
        }
        (void)entry->sumOfChild("hp");
        (void)entry->sumOfChild("score");
    }
    return 0;
}
