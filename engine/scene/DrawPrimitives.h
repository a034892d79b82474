#pragma once
// Lines and points in one colour through "ShaderPositionUColor" (colour, point size and line
// width set beforehand, like a pen). Points are in the space given by `toWorld`. Each call is
// one draw call; the scratch buffer is reused, so drawing allocates nothing once warm.
#include <cstddef>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class Renderer;

class DrawPrimitives {
public:
    static void setColor(const Color4F& color);
    static void setColor(const Color4B& color);
    static const Color4F& getColor();
    static void setPointSize(float size);
    static float getPointSize();
    static void setLineWidth(float width);
    static float getLineWidth();
    // Blend for the primitives; (ONE, ONE_MINUS_SRC_ALPHA) unless changed.
    static void setBlendFunc(const BlendFunc& blend);
    static const BlendFunc& getBlendFunc();
    // Back to white, size 1, width 1, the normal blend.
    static void reset();

    static void drawLine(Renderer& renderer, const AffineTransform& toWorld, const Vec2& from, const Vec2& to);
    // Separate segments: points 0-1, 2-3, ... (an odd last point is ignored).
    static void drawLines(Renderer& renderer, const AffineTransform& toWorld, const Vec2* points, size_t count);
    // Room for `count` points in one call, made ahead so that drawing them never allocates.
    static void reserve(size_t count);
};

}  // namespace eng
