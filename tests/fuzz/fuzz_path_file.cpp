// Any bytes as an enemy path file, converted for two screen heights and cut into segments.
#include <cmath>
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
            // The curve divides by k1 and by 1 - k1.
            const float k = s.knots[1];
            if (!(k > 0 && k < 1) || !std::isfinite(1.0f / (k * (1 - k))) || !std::isfinite(s.length)) __builtin_trap();
        }
    }
    return 0;
}
