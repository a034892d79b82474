#pragma once
// A textured rectangle: the whole texture, a rectangle of it or a sheet frame, tinted by
// colour and opacity, optionally flipped, drawn as one quad with its blend function. A sprite
// whose parent is a SpriteBatch is drawn by the batch (its own draw is then not used).
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class SpriteBatch;

class Sprite : public Node {
public:
    Sprite* asSprite() override { return this; }
    // An empty sprite (draws nothing until given a texture).
    static Sprite* create();
    // From an image resource; null when it cannot be loaded.
    static Sprite* create(const std::string& file);
    // A rectangle of an image (pixels, top-left origin); may exceed the image for repeat wrap.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // Null when the frame is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache has no such name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithFile(const std::string& file);
    // The same for a picture named in the code: the name is kept once for the program, so a
    // bullet or turret made in battle copies no string (false for a null name).
    bool initWithFile(const char* file);
    bool initWithFile(const std::string& file, const Rect& rect);
    // The program's kept copy of a picture name given in the code, made at its first use: a
    // scene's load asks for the names its play will use, so play itself makes none.
    static const std::string& keptPictureName(const char* file);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Changing the texture keeps the texture rectangle; the normal blend follows the
    // texture's alpha unless a blend was set explicitly.
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // Sets the rectangle and makes it the content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Shows a sheet frame (its texture, rectangle, trim offset and original size).
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // True when the sprite shows exactly this frame's picture.
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The picture shown now as a new frame (auto-released).
    SpriteFrame* displayFrame() const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        blendExplicit_ = true;
    }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Null means the sprite program.
    void setShaderProgram(ShaderProgram* program) { program_ = program; }
    ShaderProgram* getShaderProgram() const { return program_.get(); }

    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;
    // When true the vertex colour carries opacity in RGB too (premultiplied textures).
    void setOpacityModifyRGB(bool modify);
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // Offset of the picture inside the content rectangle (trimmed frames).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    // The quad in this sprite's own space (positions, texture coordinates, colours).
    const Quad& getLocalQuad() const { return quad_; }
    // The quad transformed to world points.
    void fillWorldQuad(const AffineTransform& nodeToWorld, Quad& out) const;
    // True when the sprite has something to draw.
    bool hasPicture() const { return texture_ && rect_.size.width > 0 && rect_.size.height > 0; }

    SpriteBatch* getBatch() const { return batch_; }
    void setBatch(SpriteBatch* batch) { batch_ = batch; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateQuadPositions();
    void updateQuadTexCoords();
    void updateQuadColors();

    RefPtr<Texture> texture_;
    RefPtr<ShaderProgram> program_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    Vec2 offsetPosition_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
    bool blendExplicit_ = false;
    bool opacityModifyRGB_ = true;
    Quad quad_;
    SpriteBatch* batch_ = nullptr;
};

}  // namespace eng
