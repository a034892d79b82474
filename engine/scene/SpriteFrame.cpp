/*
 * Builds frames that tie a rectangle of a texture to its rotation and trim data; the create
 * overloads funnel into init, which refuses a null texture, and return autoreleased frames, so a
 * caller that keeps one must hold its own reference.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    // The rectangle's own size as the original size marks the picture as untrimmed.
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    SpriteFrame* f = new SpriteFrame();
    if (!f->init(texture, rect, rotated, offset, originalSize)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    Texture* texture = TextureCache::instance().addImage(imageFile);
    return texture ? create(texture, rect) : nullptr;
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace eng
