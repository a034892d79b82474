/*
 * Loads image textures once per name and shares them, along with textures stored by callers.
 * Loaded and failed names sit in separate maps, both tied to the serial of one device and emptied
 * when another becomes active.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::dropIfDeviceChanged() {
    // Textures belong to one device; a new device (a new context) starts an empty cache.
    RenderDevice* device = Renderer::activeDevice();
    unsigned serial = device ? device->serial() : 0;
    if (serial != deviceSerial_) {
        textures_.clear();
        failed_.clear();
        deviceSerial_ = serial;
    }
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    dropIfDeviceChanged();
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.get();
    if (failed_.count(name)) return nullptr;
    Texture* texture = Texture::createWithImageFile(name);
    if (!texture) {
        // Any failure is recorded, even one for want of a device; that entry goes once a device
        // with another serial is active.
        failed_[name] = true;
        return nullptr;
    }
    texture->setKey(name);
    textures_[name] = texture;
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    RenderDevice* device = Renderer::activeDevice();
    // Being const, this cannot empty the cache, so it hides textures of a former device instead.
    if ((device ? device->serial() : 0) != deviceSerial_) return nullptr;
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (key.empty() || !texture) return;
    dropIfDeviceChanged();
    texture->setKey(key);
    textures_[key] = texture;
    // The name may have failed to load earlier; now it has a texture.
    failed_.erase(key);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

}  // namespace eng
