#pragma once
// Frame renderer: batches quads and custom geometry into as few draw calls as possible and
// hands them to a render device (OpenGL ES 2.0, or the null device that records calls).
// The owner of this file extends it; the members below are what the scene manager relies on.
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class RenderDevice;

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
};

}  // namespace eng
