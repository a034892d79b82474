/*
 * Draws line segments with a colour, width and blend kept in one pen for the whole process. The
 * setters change that pen, and the values last for later callers until set again or reset(). A
 * draw passes through fill(), which writes world-space vertices into a shared buffer, then
 * submit(), which sends that buffer with the pen's state. Neither the pen nor the buffer is
 * locked, so calls must not overlap between threads.
 */
#include "engine/scene/DrawPrimitives.h"

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

namespace eng {

namespace {

struct Pen {
    Color4F color{1, 1, 1, 1};
    float pointSize = 1;
    float lineWidth = 1;
    BlendFunc blend = blend::premultiplied();
};

Pen& pen() {
    static Pen p;
    return p;
}

std::vector<Vertex>& scratch() {
    static std::vector<Vertex> v;
    return v;
}

// Replaces whatever the buffer held, so submit() must follow before the next fill(). clear() keeps
// the capacity, which is why repeated draws don't allocate.
void fill(const AffineTransform& toWorld, const Vec2* points, size_t count) {
    std::vector<Vertex>& v = scratch();
    v.clear();
    for (size_t i = 0; i < count; ++i) {
        Vec2 p = toWorld.apply(points[i]);
        Vertex vert;
        vert.x = p.x;
        vert.y = p.y;
        v.push_back(vert);
    }
}

void submit(Renderer& renderer, Primitive primitive) {
    std::vector<Vertex>& v = scratch();
    // Reached with no vertices when fewer than two points were passed.
    if (v.empty()) return;
    ShaderProgram* program = ShaderCache::instance().builtIn(BuiltInProgram::PositionUColor);
    if (!program) return;
    const Pen& p = pen();
    // The colour travels with the call, not in the vertices, so fill() leaves the vertex colour at
    // its default.
    renderer.drawGeometry(primitive, nullptr, program, p.blend, v.data(), v.size(), nullptr, 0, &p.color, p.pointSize,
                          p.lineWidth);
}

}  // namespace

void DrawPrimitives::setColor(const Color4F& color) { pen().color = color; }
void DrawPrimitives::setColor(const Color4B& c) {
    // Maps bytes to the 0 to 1 range: 51 becomes 0.2.
    pen().color = Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}
const Color4F& DrawPrimitives::getColor() { return pen().color; }
// Zero, negative and NaN sizes all fail the comparison and become 1; the line width follows the
// same rule.
void DrawPrimitives::setPointSize(float size) { pen().pointSize = size > 0 ? size : 1; }
float DrawPrimitives::getPointSize() { return pen().pointSize; }
void DrawPrimitives::setLineWidth(float width) { pen().lineWidth = width > 0 ? width : 1; }
float DrawPrimitives::getLineWidth() { return pen().lineWidth; }
void DrawPrimitives::setBlendFunc(const BlendFunc& blend) { pen().blend = blend; }
const BlendFunc& DrawPrimitives::getBlendFunc() { return pen().blend; }
void DrawPrimitives::reset() { pen() = Pen(); }

void DrawPrimitives::drawLine(Renderer& renderer, const AffineTransform& toWorld, const Vec2& from, const Vec2& to) {
    const Vec2 pts[2] = {from, to};
    drawLines(renderer, toWorld, pts, 2);
}

void DrawPrimitives::reserve(size_t count) { scratch().reserve(count); }

void DrawPrimitives::drawLines(Renderer& renderer, const AffineTransform& toWorld, const Vec2* points, size_t count) {
    if (!points) return;
    // Clearing the lowest bit rounds down to whole pairs: 5 points become 4, and 1 becomes 0.
    fill(toWorld, points, count & ~size_t(1));
    submit(renderer, Primitive::Lines);
}

}  // namespace eng
