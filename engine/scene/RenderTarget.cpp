/*
 * Couples a texture, a framebuffer that draws into it and a child sprite that shows it. Drawing is
 * bracketed by begin and finish, with begun_ recording whether this target is currently pushed on
 * the renderer; clear, drawNode and readPixels open the bracket themselves when needed. The
 * device's serial is stored beside its pointer, so later calls can tell whether that device still
 * exists before using it.
 */
#include "engine/scene/RenderTarget.h"

#include <cstring>
#include <utility>

#include "engine/render/Renderer.h"

namespace eng {

RenderTarget* RenderTarget::create(int width, int height) {
    RenderTarget* t = new RenderTarget();
    if (!t->initWithSize(width, height)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

RenderTarget::RenderTarget() : DeviceResource(Kind::Framebuffer) {}

RenderTarget::~RenderTarget() {
    // A target still pushed is popped before its framebuffer is deleted. The serial check comes
    // before device_ is used, because the pointer alone cannot show that the device has gone.
    finish(false);
    if (framebuffer_ && device_ && RenderDevice::isLive(deviceSerial_)) device_->deleteFramebuffer(framebuffer_);
}

bool RenderTarget::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    RenderDevice* device = Renderer::activeDevice();
    if (!device) return false;
    Texture* texture = Texture::createEmpty(width, height);
    if (!texture) return false;
    unsigned fb = device->createFramebuffer(texture->getName());
    if (!fb) return false;
    // Stored before the sprite is made: if that step fails, create deletes the object and the
    // destructor can still free the framebuffer.
    texture_ = texture;
    framebuffer_ = fb;
    device_ = device;
    deviceSerial_ = device->serial();
    width_ = width;
    height_ = height;
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    // Framebuffer rows start at the bottom; flipping shows the picture upright.
    sprite->setFlipY(true);
    sprite->setBlendFunc(blend::premultiplied());
    sprite_ = sprite;
    addChild(sprite);
    return true;
}

void RenderTarget::begin() {
    // A second begin before end does nothing, so begin calls do not nest and one end closes them.
    // begun_ takes the result of the push, so a failed push is never popped.
    if (begun_ || !RenderDevice::isLive(deviceSerial_)) return;
    begun_ = Renderer::current().pushRenderTarget(framebuffer_, width_, height_);
}

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (begun_) Renderer::current().clearTarget(Color4F(r, g, b, a));
}

void RenderTarget::end() { finish(!Renderer::current().isInFrame()); }

void RenderTarget::finish(bool keepPicture) {
    if (!begun_) return;
    if (keepPicture && texture_ && device_->contextMayBeLost()) {
        std::vector<uint8_t> rows;
        // The read has to come before the pop, while this framebuffer is still the one being drawn
        // into.
        if (readBottomUp(rows)) texture_->keepDrawnPixels(std::move(rows));
    }
    Renderer::current().popRenderTarget();
    begun_ = false;
}

void RenderTarget::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTarget::drawNode(Node* node) {
    if (!node) return;
    // Inside an open begin the node is added to the same pass and the target stays open; otherwise
    // the target is opened and closed just for this node.
    bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (begun_) node->visit(Renderer::current(), AffineTransform::identity());
    if (!wasBegun) end();
}

bool RenderTarget::readBottomUp(std::vector<uint8_t>& rows) {
    // Quads still waiting in the renderer's batch must reach the framebuffer first, or the pixels
    // would lack them.
    Renderer::current().flush();
    rows.resize(size_t(width_) * size_t(height_) * 4);
    return device_->readPixels(IntRect{0, 0, width_, height_}, rows.data());
}

bool RenderTarget::readPixels(std::vector<uint8_t>& out) {
    out.clear();
    if (!RenderDevice::isLive(deviceSerial_)) return false;
    bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (!begun_) return false;
    std::vector<uint8_t> bottomUp;
    bool ok = readBottomUp(bottomUp);
    // Reading changes nothing in the picture, so the target is closed without keeping a copy,
    // unlike end.
    if (!wasBegun) finish(false);
    if (!ok) return false;
    out.resize(bottomUp.size());
    const size_t row = size_t(width_) * 4;
    // Reverses the row order: with height 4, output row 0 comes from row 3 and output row 3 from
    // row 0.
    for (int y = 0; y < height_; ++y) std::memcpy(&out[size_t(y) * row], &bottomUp[size_t(height_ - 1 - y) * row], row);
    return true;
}

bool RenderTarget::isOnDevice(const RenderDevice& device) const {
    return framebuffer_ && device_ == &device && deviceSerial_ == device.serial();
}

DeviceResource::Remade RenderTarget::remakeOnDevice(RenderDevice& device) {
    if (!isOnDevice(device)) return Remade::NotOnDevice;
    // Its texture was remade in the pass before, with the picture kept at the last end().
    framebuffer_ = texture_ ? device.createFramebuffer(texture_->getName()) : 0;
    return framebuffer_ ? Remade::Remade : Remade::Failed;
}

}  // namespace eng
