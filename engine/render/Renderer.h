#pragma once
// Frame renderer: batches quads and custom geometry into as few draw calls as possible and
// hands them to a render device (OpenGL ES 2.0, or the null device that records calls).
// Vertices arrive already transformed to world design points (the CPU does the node
// transforms); the renderer applies the projection of the design resolution.
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class RenderDevice;
class Texture;
class ShaderProgram;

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

class Renderer {
public:
    explicit Renderer(RenderDevice* device);
    ~Renderer();

    // Starts a frame: binds the default target, clears it, resets the statistics.
    void beginFrame();
    // Flushes the pending batch and finishes the frame.
    void endFrame();
    // Draw calls issued during the last finished frame.
    unsigned drawCallsLastFrame() const;

    // Appends quads to the current batch; a new draw call starts only when the texture,
    // program or blend function changes. A null program means the sprite program.
    void drawQuads(Texture* texture, ShaderProgram* program, const BlendFunc& blend,
                   const Quad* quads, size_t count);
    // Draws custom geometry in one call (the pending batch is flushed first). `uniformColor`
    // feeds programs with a colour uniform; `pointSize` the point primitive.
    void drawGeometry(Primitive primitive, Texture* texture, ShaderProgram* program,
                      const BlendFunc& blend, const Vertex* vertices, size_t vertexCount,
                      const uint16_t* indices = nullptr, size_t indexCount = 0,
                      const Color4F* uniformColor = nullptr, float pointSize = 1.0f);
    // Scissor in design points (converted to pixels by the current viewport); flushes first.
    void enableScissor(const Rect& designRect);
    void disableScissor();
    // Flushes the pending batch now (before custom GL work, render-target switches).
    void flush();

    RenderDevice* getDevice() const { return device_; }

private:
    RenderDevice* device_;
};

}  // namespace eng
