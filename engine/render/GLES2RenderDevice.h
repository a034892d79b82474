#pragma once
// Render device over OpenGL ES 2.0. Needs a current GL context for its whole life. Vertices
// stream through one buffer; the quad index buffer is built once at creation.
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace eng {

class GLES2RenderDevice : public RenderDevice {
public:
    // `defaultFramebuffer` is the target bound for "default" (0 for a window, the offscreen
    // framebuffer otherwise); `width` x `height` its pixel size.
    GLES2RenderDevice(unsigned defaultFramebuffer, int width, int height);
    ~GLES2RenderDevice() override;

    bool isNull() const override { return false; }
    int defaultTargetWidth() const override { return width_; }
    int defaultTargetHeight() const override { return height_; }
    // The window was resized.
    void setDefaultTargetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // A surface made again may come with another default framebuffer.
    void setDefaultFramebuffer(unsigned framebuffer) { defaultFramebuffer_ = framebuffer; }
    // True when the current context still holds the device's own buffers: it is the one the
    // device made them in (kept), not a new one after a loss.
    bool ownBuffersAlive() const;

    unsigned createTexture(int width, int height, const uint8_t* rgba) override;
    void updateTexture(unsigned texture, int width, int height, const uint8_t* rgba) override;
    void setTextureParams(unsigned texture, const TextureParams& params) override;
    void deleteTexture(unsigned texture) override;
    unsigned createProgram(const char* vertexSource, const char* fragmentSource) override;
    int uniformLocation(unsigned program, const char* name) override;
    void deleteProgram(unsigned program) override;
    unsigned createFramebuffer(unsigned texture) override;
    void deleteFramebuffer(unsigned framebuffer) override;
    void bindFramebuffer(unsigned framebuffer) override;
    void setViewport(const IntRect& viewport) override;
    void clear(const Color4F& color) override;
    void setScissor(bool enabled, const IntRect& box) override;
    void draw(const DrawCommand& command) override;
    bool readPixels(const IntRect& rect, uint8_t* rgbaOut) override;
    void invalidateStateCache() override;
    void remakeDeviceObjects() override;

private:
    void createOwnBuffers();
    void applyFixedState();
    void bindTexture(unsigned texture);
    void useProgram(unsigned program);
    void applyBlend(const BlendFunc& blend);
    void uploadVertices(const Vertex* vertices, size_t count);
    void bindIndexBuffer(unsigned buffer);

    unsigned defaultFramebuffer_;
    int width_, height_;
    unsigned vertexBuffer_ = 0;
    unsigned quadIndexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    // cached state (0xFFFFFFFF = unknown)
    unsigned boundTexture_ = 0xFFFFFFFFu;
    unsigned usedProgram_ = 0xFFFFFFFFu;
    BlendFunc blend_{0xFFFFFFFFu, 0xFFFFFFFFu};
    bool blendKnown_ = false;
    unsigned boundArrayBuffer_ = 0xFFFFFFFFu;
    unsigned boundIndexBuffer_ = 0xFFFFFFFFu;
    // The vertex attributes point into vertexBuffer_ with the Vertex layout.
    bool attribsReady_ = false;
};

}  // namespace eng
