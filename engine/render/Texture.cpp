#include "engine/render/Texture.h"

#include <vector>

#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

Texture* Texture::createWithImageFile(const std::string& name) {
    std::vector<char> data = FileUtils::instance().getFileData(name);
    if (data.empty()) {
        AssetReport::problem(name, FileUtils::instance().isFileExist(name) ? "empty file" : "missing");
        return nullptr;
    }
    Image image;
    if (!image.loadPng(data.data(), data.size())) {
        AssetReport::problem(name, image.error());
        return nullptr;
    }
    image.premultiply();
    Texture* t = new Texture();
    if (!t->initWithImage(image)) {
        delete t;
        return nullptr;
    }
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

bool Texture::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    RenderDevice* device = Renderer::activeDevice();
    if (!device) return false;
    destroyName();
    unsigned name = device->createTexture(width, height, rgba);
    if (!name) return false;
    name_ = name;
    device_ = device;
    deviceSerial_ = device->serial();
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    params_ = TextureParams();
    return true;
}

bool Texture::updateData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!name_ || !RenderDevice::isLive(deviceSerial_)) return initWithData(rgba, width, height, premultiplied);
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    device_->updateTexture(name_, width, height, rgba);
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    return true;
}

BlendFunc Texture::normalBlend() const { return premultiplied_ ? blend::premultiplied() : blend::straightAlpha(); }

void Texture::setTexParameters(const TextureParams& params) {
    params_ = params;
    if (name_ && RenderDevice::isLive(deviceSerial_)) device_->setTextureParams(name_, params);
}

}  // namespace eng
