#pragma once
// The small interface between the renderer and the graphics API. The GL ES 2 device does the
// real drawing; the null device records what it was asked so logic tests can run without a GPU.
// Handles (textures, programs, framebuffers) are plain unsigned numbers; 0 means none.
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// GL numbers for texture parameters (no GL header needed by callers).
namespace gl {
constexpr unsigned kNearest = 0x2600, kLinear = 0x2601, kRepeat = 0x2901, kClampToEdge = 0x812F,
                   kMirroredRepeat = 0x8370;
}

struct TextureParams {
    unsigned minFilter = gl::kLinear;
    unsigned magFilter = gl::kLinear;
    unsigned wrapS = gl::kClampToEdge;
    unsigned wrapT = gl::kClampToEdge;
    bool operator==(const TextureParams& o) const {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
    }
};

// Pixel rectangle, origin bottom left of the target.
struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const IntRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// Fixed attribute locations every program is linked with.
enum VertexAttrib : unsigned { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

// Uniform locations of a linked program (-1 when the program lacks one).
struct ProgramUniforms {
    int mvp = -1;        // "u_MVPMatrix"
    int texture = -1;    // "u_texture"
    int color = -1;      // "u_color"
    int pointSize = -1;  // "u_pointSize"
};

// One draw call as the renderer hands it to the device.
struct DrawCommand {
    Primitive primitive;
    unsigned program = 0;
    const char* programKey = "";
    ProgramUniforms uniforms;
    unsigned texture = 0;
    BlendFunc blend;
    const float* mvp = nullptr;  // 16 floats, column-major
    bool hasUniformColor = false;
    Color4F uniformColor;
    float pointSize = 1.0f;
    float lineWidth = 1.0f;
    const Vertex* vertices = nullptr;
    size_t vertexCount = 0;
    // Either explicit indices or the device's shared quad index buffer (6 per quad).
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
    bool quadIndices = false;
};

class RenderDevice {
public:
    // Most quads one draw call can index with 16-bit indices.
    static constexpr size_t kMaxQuadsPerCall = 16383;

    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Unique number of this device; handles from a device that is gone are never freed
    // through another one.
    unsigned serial() const { return serial_; }
    static bool isLive(unsigned serial);
    // Device used by textures, programs and render targets created now. Set by the Renderer.
    static RenderDevice* current();
    static void setCurrent(RenderDevice* device);

    virtual bool isNull() const = 0;
    // Called by the renderer at the start of each frame.
    virtual void beginFrame() {}

    // Size in pixels of the default target (the window or the offscreen framebuffer).
    virtual int defaultTargetWidth() const = 0;
    virtual int defaultTargetHeight() const = 0;

    // RGBA8 textures; `rgba` may be null for an uninitialised texture (render targets).
    virtual unsigned createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void updateTexture(unsigned texture, int width, int height, const uint8_t* rgba) = 0;
    virtual void setTextureParams(unsigned texture, const TextureParams& params) = 0;
    virtual void deleteTexture(unsigned texture) = 0;

    // Compiles and links; returns 0 when either stage fails.
    virtual unsigned createProgram(const char* vertexSource, const char* fragmentSource) = 0;
    virtual int uniformLocation(unsigned program, const char* name) = 0;
    virtual void deleteProgram(unsigned program) = 0;

    // Framebuffer drawing into a texture; 0 when incomplete.
    virtual unsigned createFramebuffer(unsigned texture) = 0;
    virtual void deleteFramebuffer(unsigned framebuffer) = 0;
    // 0 binds the default target.
    virtual void bindFramebuffer(unsigned framebuffer) = 0;

    virtual void setViewport(const IntRect& viewport) = 0;
    virtual void clear(const Color4F& color) = 0;
    virtual void setScissor(bool enabled, const IntRect& box) = 0;
    virtual void draw(const DrawCommand& command) = 0;
    // Reads RGBA rows bottom row first from the bound target; false when not supported.
    virtual bool readPixels(const IntRect& rect, uint8_t* rgbaOut) = 0;
    // Forget cached GL state after someone drew with raw GL calls.
    virtual void invalidateStateCache() {}
    // A new GL context replaced a lost one: the device's own buffers and fixed state are made
    // again (see ContextReload, which then remakes the textures and programs).
    virtual void remakeDeviceObjects() {}
    // Set by hosts whose system may take the context away (a phone's). Only then do textures
    // keep a copy of pixels no file can give again (labels, pictures drawn at set-up), which
    // ContextReload needs; elsewhere the copy would only cost memory and read-backs.
    void setContextMayBeLost(bool mayBeLost) { contextMayBeLost_ = mayBeLost; }
    bool contextMayBeLost() const { return contextMayBeLost_; }

private:
    unsigned serial_;
    bool contextMayBeLost_ = false;
};

}  // namespace eng
