/*
 * Creates, refills and restores RGBA textures on the render device. New pixels pass through
 * upload, which makes the device name and sets the size, and then through keepPixels, which
 * settles what a reload can use; a texture from an image file skips the second step and records
 * the file name instead. After a context loss remakeOnDevice picks its source from that state: the
 * file, the kept copy, or cleared pixels. As in ShaderProgram, the stored serial guards each use
 * of the device pointer.
 */
#include "engine/render/Texture.h"

#include <utility>
#include <vector>

#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Decoded and premultiplied, or false with the problem reported.
bool loadPicture(const std::string& name, Image& image) {
    std::vector<char> data = FileUtils::instance().getFileData(name);
    if (data.empty()) {
        AssetReport::problem(name, FileUtils::instance().isFileExist(name) ? "empty file" : "missing");
        return false;
    }
    if (!image.loadPng(data.data(), data.size())) {
        AssetReport::problem(name, image.error());
        return false;
    }
    // Done here so that the first load and a reload give the device the same kind of pixels.
    image.premultiply();
    return true;
}

// At the limit, 16384 x 16384 x 4 bytes is 1 GiB, so the size products here still fit a 32-bit
// size_t.
bool sizeAllowed(int width, int height) { return width > 0 && height > 0 && width <= 16384 && height <= 16384; }

}  // namespace

// A picture without pixels is refused, because upload takes a null pointer as a request for an
// empty texture.
Texture* Texture::createWithImageFile(const std::string& name) {
    Image image;
    if (!loadPicture(name, image)) return nullptr;
    Texture* t = new Texture();
    // The file stays the source: a reload reads it again rather than keeping a copy here.
    if (image.pixels().empty() || !t->upload(image.pixels().data(), image.width(), image.height(), true)) {
        delete t;
        return nullptr;
    }
    t->sourceFile_ = name;
    t->autorelease();
    return t;
}

Texture* Texture::createWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    Texture* t = new Texture();
    if (!t->initWithData(rgba, width, height, premultiplied)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture* Texture::createEmpty(int width, int height) { return createWithData(nullptr, width, height, true); }

Texture::Texture() : DeviceResource(Kind::Texture) {}

Texture::~Texture() { destroyName(); }

void Texture::destroyName() {
    // A texture outliving its device leaves the name alone: it died with the context.
    if (name_ && device_ && RenderDevice::isLive(deviceSerial_)) device_->deleteTexture(name_);
    name_ = 0;
}

bool Texture::initWithImage(const Image& image) {
    if (image.pixels().empty()) return false;
    return initWithData(image.pixels().data(), image.width(), image.height(), image.isPremultiplied());
}

// The order matters: keepPixels relies on the size and device that upload has just stored.
bool Texture::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!upload(rgba, width, height, premultiplied)) return false;
    keepPixels(rgba);
    return true;
}

bool Texture::upload(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!sizeAllowed(width, height)) return false;
    RenderDevice* device = Renderer::activeDevice();
    if (!device) return false;
    // Released only after the size and device checks, so a call refused by them leaves the old
    // picture usable.
    destroyName();
    unsigned name = device->createTexture(width, height, rgba);
    if (!name) return false;
    name_ = name;
    device_ = device;
    deviceSerial_ = device->serial();
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    // A new name starts with default parameters, so the record is reset to match.
    params_ = TextureParams();
    return true;
}

// Null pixels mean an empty texture: nothing is kept, yet nothing counts as lost, and a reload
// simply makes it empty again.
void Texture::keepPixels(const uint8_t* rgba) {
    sourceFile_.clear();
    pixelsLost_ = false;
    if (!rgba) {
        keptPixels_.clear();
    } else if (device_ && device_->contextMayBeLost()) {
        // assign reuses the copy's storage when the size stays, as a label's text changes do.
        keptPixels_.assign(rgba, rgba + size_t(width_) * size_t(height_) * 4);
    } else {
        keptPixels_.clear();
        pixelsLost_ = true;  // a reload could not bring them back
    }
}

bool Texture::updateData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    // Without a live name there is nothing to refill, so a new one is made on the active device.
    if (!name_ || !RenderDevice::isLive(deviceSerial_)) return initWithData(rgba, width, height, premultiplied);
    if (!sizeAllowed(width, height)) return false;
    device_->updateTexture(name_, width, height, rgba);
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    keepPixels(rgba);
    return true;
}

void Texture::keepDrawnPixels(std::vector<uint8_t> rgba) {
    // A 2 x 2 texture takes exactly 16 bytes; any other length would make a reload read wrong rows
    // or past the end.
    if (rgba.size() != size_t(width_) * size_t(height_) * 4) return;
    sourceFile_.clear();
    keptPixels_ = std::move(rgba);
    pixelsLost_ = false;
}

bool Texture::isOnDevice(const RenderDevice& device) const {
    return name_ && device_ == &device && deviceSerial_ == device.serial();
}

DeviceResource::Remade Texture::remakeOnDevice(RenderDevice& device) {
    if (!isOnDevice(device)) return Remade::NotOnDevice;
    // Forgotten without a delete, since the name belonged to the lost context.
    name_ = 0;
    // Declared out here because pixels may point into it until createTexture has run.
    Image image;
    const uint8_t* pixels = keptPixels_.empty() ? nullptr : keptPixels_.data();
    bool complete = !pixelsLost_;
    if (!sourceFile_.empty()) {
        // A file that now holds another size is not used: for a 64 x 64 texture, a 128 x 64
        // picture leads to 16384 zero bytes, which are transparent.
        complete = loadPicture(sourceFile_, image) && image.width() == width_ && image.height() == height_;
        if (complete) pixels = image.pixels().data();
    }
    if (!complete) {
        // Gone or changed since it was loaded, or never kept: clear rather than undefined
        // pixels, at the size the sprites' rectangles were made for.
        image.pixels().assign(size_t(width_) * size_t(height_) * 4, 0);
        pixels = image.pixels().data();
    }
    name_ = device.createTexture(width_, height_, pixels);
    if (!name_) return Remade::Failed;
    if (!(params_ == TextureParams())) device.setTextureParams(name_, params_);
    // Failed can also mean that the texture exists but its picture was cleared, so name_ is valid
    // in that case.
    return complete ? Remade::Remade : Remade::Failed;
}

BlendFunc Texture::normalBlend() const { return premultiplied_ ? blend::premultiplied() : blend::straightAlpha(); }

void Texture::setTexParameters(const TextureParams& params) {
    // Recorded even without a live name; remakeOnDevice applies params_ to the name it makes.
    params_ = params;
    if (name_ && RenderDevice::isLive(deviceSerial_)) device_->setTextureParams(name_, params);
}

}  // namespace eng
