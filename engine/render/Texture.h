#pragma once
// A 2D RGBA texture on the render device. Images are premultiplied at load, so the normal
// blend for them is (ONE, ONE_MINUS_SRC_ALPHA); raw data says whether it is premultiplied.
// So that a lost GL context can be recovered, a texture remembers where its pixels came from:
// the image file (read again at reload) or, on a device that may lose its context, a copy of
// the pixels it was given.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class Image;

class Texture : public Ref, public DeviceResource {
public:
    // From a PNG resource (through FileUtils); null when missing or undecodable.
    static Texture* createWithImageFile(const std::string& name);
    // From RGBA rows, top row first; null on bad sizes.
    static Texture* createWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Empty texture of the given size (render targets).
    static Texture* createEmpty(int width, int height);

    Texture();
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

    // Pixels drawn into the texture on the device (a render target's picture), rows in upload
    // order, kept so that a reload puts them back. Ignored unless the size matches.
    void keepDrawnPixels(std::vector<uint8_t> rgba);

    Remade remakeOnDevice(RenderDevice& device) override;
    bool isOnDevice(const RenderDevice& device) const override;

private:
    void destroyName();
    bool upload(const uint8_t* rgba, int width, int height, bool premultiplied);
    void keepPixels(const uint8_t* rgba);

    unsigned name_ = 0;
    unsigned deviceSerial_ = 0;
    RenderDevice* device_ = nullptr;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    TextureParams params_;
    std::string key_;
    std::string sourceFile_;  // the image file a reload reads again, or ""
    std::vector<uint8_t> keptPixels_;
    bool pixelsLost_ = false;  // given pixels not kept (the device keeps its context)
};

}  // namespace eng
