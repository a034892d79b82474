#pragma once
// The way back from a lost GL context. When the host has a new context current (the surface
// was made again after the old context went), run() has the device make its own buffers and
// fixed state again, then every texture, program and framebuffer made on it: textures from
// the image files they were loaded from (read again now) or the pixels they kept, programs
// from their sources, framebuffers over their remade textures. Objects keep their identity,
// so sprites, caches and batches need not know it happened.
namespace eng {

class RenderDevice;

struct ContextReloadReport {
    int textures = 0, programs = 0, framebuffers = 0;
    // Resources whose picture could not be had again (they stay valid, transparent).
    int failed = 0;
};

class ContextReload {
public:
    static ContextReloadReport run(RenderDevice& device);
    // Resources of each kind alive on `device` now (failed stays 0).
    static ContextReloadReport countLive(const RenderDevice& device);
};

}  // namespace eng
