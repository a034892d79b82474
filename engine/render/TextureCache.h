#pragma once
// Textures by resource name, loaded once. Load during scene set-up: a lookup of a name already
// loaded reads no file.
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of an image resource, loading it on first use. Null when the file is missing
    // or not a PNG; a failed name is not retried until removeAllTextures.
    Texture* addImage(const std::string& name);
    // Already-loaded texture or null.
    Texture* textureForKey(const std::string& name) const;
    // Stores a texture under a key (labels, generated pictures).
    void addTexture(const std::string& key, Texture* texture);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    void dropIfDeviceChanged();

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, bool> failed_;
    unsigned deviceSerial_ = 0;
};

}  // namespace eng
