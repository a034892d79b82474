/*
 * Keeps one local quad of positions, texture coordinates and colours in step with the sprite's
 * state. Setters store their value and rebuild the parts of the quad that depend on it, so drawing
 * only copies the quad, transforms its corners and passes it to the renderer. The init methods
 * that take a picture all end in the initWithTexture that takes a rectangle; sheet frames then go
 * through setSpriteFrame for their trim offset and original size.
 */
#include "engine/scene/Sprite.h"

#include <set>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

namespace {
// Shared tail of the create methods: init is any callable that returns false on failure. A failed
// sprite is deleted directly, as it has not yet been handed to the autorelease mechanism.
template <typename F>
Sprite* makeSprite(F init) {
    Sprite* s = new Sprite();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }
Sprite::~Sprite() = default;

bool Sprite::init() {
    texture_ = nullptr;
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) { return initWithTexture(TextureCache::instance().addImage(file)); }

// Picture names given as text in the code, each kept once: the texture cache is asked with the
// kept string, never with a new copy.
const std::string& Sprite::keptPictureName(const char* file) {
    // The transparent std::less<> lets find compare the char pointer with the stored strings
    // without building a std::string. Set elements do not move on later inserts, so the returned
    // reference stays valid. The name must not be null; initWithFile checks that first.
    static std::set<std::string, std::less<>> names;
    auto it = names.find(file);
    if (it == names.end()) it = names.emplace(file).first;
    return *it;
}

bool Sprite::initWithFile(const char* file) { return file && initWithFile(keptPictureName(file)); }

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::instance().addImage(file);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture has used the trimmed rectangle as content size; this call replaces it with
    // the frame's original size and applies its trim offset.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    if (texture) {
        // The blend is left alone once set explicitly, but the opacity mode follows each new
        // texture, so setOpacityModifyRGB has to be called after setTexture to last. A null
        // texture changes neither.
        if (!blendExplicit_) blend_ = texture->normalBlend();
        opacityModifyRGB_ = texture->hasPremultipliedAlpha();
    }
    updateQuadTexCoords();
    updateQuadColors();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // The content size must be set before the positions are rebuilt, since they centre the
    // rectangle within it.
    setContentSize(untrimmedSize);
    updateQuadPositions();
    updateQuadTexCoords();
    updateQuadColors();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Stored before setTextureRect, which reads it while rebuilding the positions.
    unflippedOffset_ = frame->getOffset();
    if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    // Textures are compared by pointer, so an equal picture held in another Texture object does
    // not match.
    return frame->getTexture() == texture_.get() && frame->getRect() == rect_ && frame->isRotated() == rectRotated_ &&
           frame->getOffset() == unflippedOffset_;
}

SpriteFrame* Sprite::displayFrame() const {
    if (!texture_) return nullptr;
    // The unflipped offset goes into the frame, so the sprite's flips are not carried over to
    // whoever shows it.
    return SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, contentSize_);
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    // Positions change too, not just texture coordinates: a trimmed picture that sits off centre
    // moves to the mirrored place.
    updateQuadPositions();
    updateQuadTexCoords();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateQuadPositions();
    updateQuadTexCoords();
}

void Sprite::setColor(const Color3B& c) {
    // The base call comes first because updateQuadColors reads the stored colour and opacity.
    Node::setColor(c);
    updateQuadColors();
}

void Sprite::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    updateQuadColors();
}

void Sprite::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
    updateQuadColors();
}

void Sprite::updateQuadPositions() {
    // The trim offset is y up; flipping mirrors it with the picture.
    Vec2 rel = unflippedOffset_;
    if (flipX_) rel.x = -rel.x;
    if (flipY_) rel.y = -rel.y;
    // The offset is measured between centres, and half the spare space turns it into a corner.
    // With content width 100, picture width 60 and offset 5, the left edge is at 5 + 20 = 25,
    // leaving 15 on the right; flipped, it is at -5 + 20 = 15, leaving 25.
    offsetPosition_.x = rel.x + (contentSize_.width - rect_.size.width) * 0.5f;
    offsetPosition_.y = rel.y + (contentSize_.height - rect_.size.height) * 0.5f;
    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    quad_.bl.x = x1;
    quad_.bl.y = y1;
    quad_.br.x = x2;
    quad_.br.y = y1;
    quad_.tl.x = x1;
    quad_.tl.y = y2;
    quad_.tr.x = x2;
    quad_.tr.y = y2;
}

void Sprite::updateQuadTexCoords() {
    // Without a usable texture size the old coordinates stay, which also avoids dividing by zero;
    // setTexture calls this again when a texture arrives.
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return;
    float W = float(texture_->getPixelsWide()), H = float(texture_->getPixelsHigh());
    // The rectangle counts from the image's top row, which is texture row 0.
    float regionW = rectRotated_ ? rect_.size.height : rect_.size.width;
    // rect_ holds the upright size even for a rotated picture, so the sides swap in the texture: a
    // 60 by 40 picture covers a region 40 wide and 60 high.
    float regionH = rectRotated_ ? rect_.size.width : rect_.size.height;
    float left = rect_.origin.x / W, right = (rect_.origin.x + regionW) / W;
    float top = rect_.origin.y / H, bottom = (rect_.origin.y + regionH) / H;
    // (px, py): picture corner, 0 = left/bottom. Rotated pictures are stored turned clockwise.
    auto corner = [&](int px, int py, Vertex& v) {
        if (flipX_) px = 1 - px;
        if (flipY_) py = 1 - py;
        if (rectRotated_) {
            // The axes trade places: moving right in the picture moves down the texture, and
            // moving up moves right. The picture's bottom left corner is therefore read from the
            // region's top left.
            v.u = py ? right : left;
            v.v = px ? bottom : top;
        } else {
            v.u = px ? right : left;
            v.v = py ? top : bottom;
        }
    };
    corner(0, 0, quad_.bl);
    corner(1, 0, quad_.br);
    corner(0, 1, quad_.tl);
    corner(1, 1, quad_.tr);
}

void Sprite::updateQuadColors() {
    Color4B c(color_.r, color_.g, color_.b, opacity_);
    if (opacityModifyRGB_) {
        // Scales each channel by opacity / 255, rounding down: 200 at opacity 128 gives 25600 /
        // 255 = 100. Alpha keeps the opacity itself.
        c.r = uint8_t(color_.r * opacity_ / 255);
        c.g = uint8_t(color_.g * opacity_ / 255);
        c.b = uint8_t(color_.b * opacity_ / 255);
    }
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = c;
}

void Sprite::fillWorldQuad(const AffineTransform& t, Quad& out) const {
    // Texture coordinates and colours are copied as they are; only the corner positions are
    // transformed, and quad_ itself stays in local space.
    out = quad_;
    auto apply = [&](Vertex& v) {
        Vec2 p = t.apply(Vec2(v.x, v.y));
        v.x = p.x;
        v.y = p.y;
    };
    apply(out.bl);
    apply(out.br);
    apply(out.tl);
    apply(out.tr);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Batched sprites never get here: their batch gathers them without visiting.
    if (!hasPicture()) return;
    Quad q;
    fillWorldQuad(nodeToWorld, q);
    renderer.drawQuads(texture_.get(), program_.get(), blend_, &q, 1);
}

}  // namespace eng
