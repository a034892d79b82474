#pragma once
// Vertex formats and primitives shared by the renderer and the devices.
#include "engine/base/Color.h"

namespace eng {

// One vertex in world design points.
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// Four corners of a textured quad.
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class Primitive { Triangles, TriangleStrip, Lines, LineStrip, Points };

}  // namespace eng
