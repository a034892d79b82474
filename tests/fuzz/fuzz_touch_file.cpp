// Any bytes as a touch file: accepted touches have a time of 0 or more, a known phase and
// finite points; anything else is refused with a line number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/common/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    const bool ok = parseTouchScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz", touches, error);
    if (!ok && error.compare(0, 5, "fuzz:") != 0) std::abort();
    for (const ScriptedTouch& t : touches) {
        if (!(t.time >= 0) || !std::isfinite(t.time) || t.phase < 0 || t.phase > 2 || !std::isfinite(t.x) ||
            !std::isfinite(t.y))
            std::abort();
    }
    return 0;
}
