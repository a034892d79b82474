#pragma once
// Render device without a GPU: hands out handles and records every draw call of the frame
// (cleared at each frame start, so recording allocates nothing once warm).
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace eng {

struct DrawRecord {
    Primitive primitive;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    unsigned texture = 0;
    unsigned program = 0;
    char programKey[40] = {};
    BlendFunc blend;
    bool scissor = false;
    IntRect scissorBox;
    unsigned framebuffer = 0;
    bool hasUniformColor = false;
    Color4F uniformColor;
    float pointSize = 1.0f;
};

class NullRenderDevice : public RenderDevice {
public:
    explicit NullRenderDevice(int width = 640, int height = 960);

    bool isNull() const override { return true; }
    void beginFrame() override { records_.clear(); }
    int defaultTargetWidth() const override { return width_; }
    int defaultTargetHeight() const override { return height_; }
    void setDefaultTargetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    unsigned createTexture(int width, int height, const uint8_t* rgba) override;
    void updateTexture(unsigned, int, int, const uint8_t*) override {}
    void setTextureParams(unsigned texture, const TextureParams& params) override;
    void deleteTexture(unsigned) override { --liveTextures_; }
    unsigned createProgram(const char* vertexSource, const char* fragmentSource) override;
    int uniformLocation(unsigned program, const char* name) override;
    void deleteProgram(unsigned) override {}
    unsigned createFramebuffer(unsigned texture) override;
    void deleteFramebuffer(unsigned) override {}
    void bindFramebuffer(unsigned framebuffer) override { framebuffer_ = framebuffer; }
    void setViewport(const IntRect& viewport) override { viewport_ = viewport; }
    void clear(const Color4F&) override { ++clears_; }
    void setScissor(bool enabled, const IntRect& box) override {
        scissorOn_ = enabled;
        scissorBox_ = box;
    }
    void draw(const DrawCommand& command) override;
    bool readPixels(const IntRect&, uint8_t*) override { return false; }

    // Draw calls since the frame began.
    const std::vector<DrawRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    const IntRect& viewport() const { return viewport_; }
    unsigned boundFramebuffer() const { return framebuffer_; }
    int liveTextures() const { return liveTextures_; }
    unsigned clears() const { return clears_; }
    const TextureParams& lastTextureParams() const { return lastParams_; }
    // Folds every vertex, index, matrix and draw state handed over into one running hash, so
    // two builds can be shown to draw the same pictures without a GPU. Off unless asked.
    void setHashing(bool on) { hashing_ = on; }
    uint64_t drawHash() const { return hash_; }

private:
    int width_, height_;
    unsigned nextHandle_ = 1;
    int liveTextures_ = 0;
    unsigned clears_ = 0;
    unsigned framebuffer_ = 0;
    IntRect viewport_;
    bool scissorOn_ = false;
    IntRect scissorBox_;
    TextureParams lastParams_;
    bool hashing_ = false;
    uint64_t hash_ = 14695981039346656037ull;
    std::vector<DrawRecord> records_;
    std::unordered_map<unsigned, std::string> programSources_;
};

}  // namespace eng
