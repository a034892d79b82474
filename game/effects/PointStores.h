#pragma once
// Point lists of things that come and go in a battle (a boss's body segments, the drones and
// their bolts) wait here, emptied but with their room, for the next one of the same room, so a
// boss's arrival or a drone pickup takes its lists from those made at load. Main thread only.
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace point_stores {
using Store = std::vector<eng::Vec2>;
// An empty list with room for exactly `points`: a waiting one, else a new one.
Store take(size_t points);
// Keeps `store` (emptied) for the next taker of its room; `store` is left without room.
void giveBack(Store& store);
// Makes `count` lists of room `points` wait (the battle's load).
void reserve(size_t points, size_t count);
// Lists waiting with room `points` (tests).
size_t waiting(size_t points);
}  // namespace point_stores
