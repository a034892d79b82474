#pragma once
// A layer filled with one RGBA colour over its content size (the window by default), drawn
// with its blend function (straight alpha unless changed).
#include "engine/scene/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    ColorLayer();
    bool init() override;
    // The window's size.
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    // Colour of each corner (bl, br, tl, tr) before opacity; gradients override it.
    virtual void cornerColors(Color4B out[4]) const;

    BlendFunc blend_{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
};

}  // namespace eng
