#pragma once
// A 2D RGBA texture on the render device. Images are premultiplied at load, so the normal
// blend for them is (ONE, ONE_MINUS_SRC_ALPHA); raw data says whether it is premultiplied.
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class Image;

class Texture : public Ref {
public:
    // From a PNG resource (through FileUtils); null when missing or undecodable.
    static Texture* createWithImageFile(const std::string& name);
    // From RGBA rows, top row first; null on bad sizes.
    static Texture* createWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Empty texture of the given size (render targets).
    static Texture* createEmpty(int width, int height);

    Texture() = default;
    ~Texture() override;

    bool initWithImage(const Image& image);
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Replaces the pixels (and size) in place; keeps the parameters.
    bool updateData(const uint8_t* rgba, int width, int height, bool premultiplied);

    // Device handle (the GL texture name).
    unsigned getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points (the content scale factor is 1).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    // Largest texture coordinates of the picture (the whole texture is the picture).
    float getMaxS() const { return 1.0f; }
    float getMaxT() const { return 1.0f; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // The blend that draws this texture normally.
    BlendFunc normalBlend() const;

    void setTexParameters(const TextureParams& params);
    void setTexParameters(unsigned minFilter, unsigned magFilter, unsigned wrapS, unsigned wrapT) {
        setTexParameters(TextureParams{minFilter, magFilter, wrapS, wrapT});
    }
    const TextureParams& getTexParameters() const { return params_; }

    // Key in the texture cache ("" when not cached).
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }

private:
    void destroyName();

    unsigned name_ = 0;
    unsigned deviceSerial_ = 0;
    RenderDevice* device_ = nullptr;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    TextureParams params_;
    std::string key_;
};

}  // namespace eng
