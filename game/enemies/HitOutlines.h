#pragma once
// The large enemies' hit outlines as vertex arrays (hit_outline::kBoss3 and so on), from
// HitOutlines.def.
#include <box2d/box2d.h>

namespace hit_outline {

#define HIT_OUTLINE(name, pictures, ...) inline const b2Vec2 k##name[] = {__VA_ARGS__};
#include "enemies/HitOutlines.def"
#undef HIT_OUTLINE

// A new polygon with `outline`'s vertices in their order (owned by the caller).
b2PolygonShape* newPolygon(const b2Vec2* outline, int count);

template <int N>
b2PolygonShape* newPolygon(const b2Vec2 (&outline)[N]) {
    return newPolygon(outline, N);
}

}  // namespace hit_outline
