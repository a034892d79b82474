// Any bytes as an enemy path file, converted for two screen heights and cut into segments.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "enemies/EnemyPath.h"
#include "engine/base/RefPtr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<PathSegment> segments;
    for (float height : {960.0f, 1136.0f}) {
        eng::RefPtr<EnemyPath> path(EnemyPath::createFromData(reinterpret_cast<const char*>(data), size, height));
        eng::AutoreleasePool::current().drain();
        buildCurveSegments(path->getPoints(), 37.5f, segments);
        for (const PathSegment& s : segments) {
            if (!(s.knots[1] > 0 && s.knots[1] < 1)) __builtin_trap();  // a knot that divides by zero
        }
    }
    return 0;
}
