#pragma once
// A picture inside a texture: the rectangle it occupies (pixels, origin at the top left of the
// image, y down), whether it is stored turned 90 degrees clockwise, and the trim offset and
// untrimmed size of the original picture.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // Whole rectangle, no trim.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // From an image resource; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& imageFile, const Rect& rect);

    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* t) { texture_ = t; }
    // Upright size of the picture in `getRect().size`, even when stored rotated.
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    bool isRotated() const { return rotated_; }
    // Centre of the trimmed picture relative to the centre of the original, y up.
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
