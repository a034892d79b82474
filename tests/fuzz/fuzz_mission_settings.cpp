// Any bytes as a mission settings file, for every kind of mission number.
#include <cstddef>
#include <cstdint>

#include "battle/LevelScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    for (int mission : {0, 1, 6, -3}) {
        MissionSettings settings;
        parseMissionSettings(bytes, size, mission, settings);
        // Loaded speeds are later scaled by the endless mode; they must be plain ints.
        (void)saturatingInt(settings.tileMapSpeed * 1.1);
    }
    return 0;
}
