#pragma once
// A texture that can be drawn into: begin() (or beginWithClear) redirects drawing to its
// framebuffer with a projection of its own size in points, end() puts the previous target
// back. Its sprite (a child, flipped vertically because framebuffer rows start at the
// bottom) shows the picture upright. Works outside a frame too (scene set-up).
// A picture finished outside a frame is drawn once and never again, so on a device that may
// lose its context its pixels are read back and kept for the reload; what frames draw, the
// next frame draws again.
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class RenderTarget : public Node, public DeviceResource {
public:
    // Null on non-positive sizes or when the device cannot make the framebuffer.
    static RenderTarget* create(int width, int height);

    RenderTarget();
    ~RenderTarget() override;
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole target now (begin, clear, end).
    void clear(float r, float g, float b, float a);
    // Draws a node (and its children) into the target between begin and end.
    void drawNode(Node* node);
    // Pixels as RGBA rows, top row first (empty on the null device).
    bool readPixels(std::vector<uint8_t>& out);

    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    Remade remakeOnDevice(RenderDevice& device) override;
    bool isOnDevice(const RenderDevice& device) const override;

private:
    bool readBottomUp(std::vector<uint8_t>& rows);
    void finish(bool keepPicture);

    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    unsigned framebuffer_ = 0;
    unsigned deviceSerial_ = 0;
    RenderDevice* device_ = nullptr;
    int width_ = 0, height_ = 0;
    bool begun_ = false;
};

}  // namespace eng
