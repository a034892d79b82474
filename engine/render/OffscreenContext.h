#pragma once
// Headless OpenGL ES 2.0 context on Mesa's surfaceless EGL platform, drawing into an
// offscreen framebuffer of a given pixel size. No display or X server needed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class OffscreenContext {
public:
    // Null when EGL, the surfaceless platform or an ES 2 context is unavailable;
    // `error` (optional) says why.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool makeCurrent();
    // Waits until the driver has drawn the frame, as a window's swap does: without it a
    // software driver keeps queueing frames, and each frame in the queue holds its own
    // copy of the frame's work (a flush alone still let a battle peak 40 MB higher).
    void endFrame();
    int width() const { return width_; }
    int height() const { return height_; }
    // The framebuffer the frames draw into (the device's default target).
    unsigned framebuffer() const { return framebuffer_; }
    // Whole framebuffer as RGBA rows, top row first.
    std::vector<uint8_t> readPixels() const;
    // One pixel, (0, 0) at the bottom left.
    void readPixel(int x, int y, uint8_t rgba[4]) const;
    bool savePng(const std::string& path) const;

private:
    OffscreenContext() = default;
    bool init(int width, int height, std::string* error);

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    unsigned depthStencil_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
