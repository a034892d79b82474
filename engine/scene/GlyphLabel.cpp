/*
 * Packs the glyphs of a font into an atlas and shows short texts as a row of sprites cut from it.
 * A GlyphFont is rasterised, added to a packer with addTo(), and given its rectangles by place()
 * once the packer is built; labels come after that, since they take the atlas when created. A
 * GlyphLabel makes its sprites up front, and layout() then only moves, retargets, shows or hides
 * them. It reads the font on each layout, so the font must outlive it.
 */
#include "engine/scene/GlyphLabel.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

// Rounds down for negative values too, where plain division would round towards zero: -1 gives -1,
// -64 gives -1 and -65 gives -2.
int floorPixel(int x64) { return x64 >= 0 ? x64 / 64 : -((-x64 + 63) / 64); }

}  // namespace

void GlyphFont::addTo(PictureAtlas& packer) {
    for (Glyph& g : glyphs)
        if (!g.rgba.empty()) g.atlasIndex = packer.add(g.rgba.data(), g.width, g.height);
}

void GlyphFont::place(const PictureAtlas& packer, Texture* texture) {
    atlas = texture;
    for (Glyph& g : glyphs) {
        if (g.atlasIndex >= 0) g.rect = packer.rectOf(g.atlasIndex);
        // Swapping with an empty vector releases the pixel memory, which clear() would keep.
        std::vector<uint8_t>().swap(g.rgba);
    }
}

int GlyphFont::find(char c) const {
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].ch == c) return int(i);
    return -1;
}

int GlyphFont::kern(int a, int b) const {
    const size_t n = glyphs.size();
    // A table that doesn't match the glyph count is treated as no kerning. Rows belong to the left
    // glyph: with 10 glyphs, the pair 2, 5 is entry 25.
    if (a < 0 || b < 0 || kerning.size() != n * n) return 0;
    return kerning[size_t(a) * n + size_t(b)];
}

GlyphLabel* GlyphLabel::create(const GlyphFont& font, const Size& box, TextHAlignment align, size_t maxChars) {
    auto* label = new GlyphLabel();
    if (!label->initWithFont(font, box, align, maxChars)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool GlyphLabel::initWithFont(const GlyphFont& font, const Size& box, TextHAlignment align, size_t maxChars) {
    if (!Node::init()) return false;
    font_ = &font;
    box_ = box;
    align_ = align;
    setContentSize(box);
    sprites_.reserve(maxChars);
    text_.reserve(maxChars);
    for (size_t i = 0; i < maxChars; ++i) {
        // The rectangle starts empty, because layout() sets it for each slot in use.
        Sprite* s = font.atlas ? Sprite::createWithTexture(font.atlas.get(), Rect()) : Sprite::create();
        if (!s) return false;
        s->setAnchorPoint(Vec2(0, 0));
        s->setVisible(false);
        addChild(s);
        sprites_.push_back(s);
    }
    return true;
}

void GlyphLabel::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Sprite* s : sprites_) s->setColor(color);
}

void GlyphLabel::setString(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    layout();
}

void GlyphLabel::layout() {
    // As the font library lays out a line: the pen moves in 1/64 pixels by each advance and
    // the pair's kerning, each glyph sits at the pixel the pen is in, and the line is as wide
    // as the furthest ink or the pen's end.
    size_t used = 0;
    int pen = 0, width = 0, previous = -1;
    const size_t n = std::min(text_.size(), sprites_.size());
    int pens[64];
    int picked[64];
    const size_t slots = std::min(n, sizeof pens / sizeof pens[0]);
    for (size_t i = 0; i < slots; ++i) {
        const int g = font_ ? font_->find(text_[i]) : -1;
        // A skipped character leaves previous alone, so kerning applies between the glyphs that
        // end up side by side.
        if (g < 0) continue;
        if (previous >= 0) pen += font_->kern(previous, g);
        const GlyphFont::Glyph& glyph = font_->glyphs[size_t(g)];
        pens[used] = floorPixel(pen);
        picked[used] = g;
        width = std::max(width, pens[used] + glyph.width);
        pen += glyph.advance;
        previous = g;
        ++used;
    }
    // Takes in the pen's end for a last glyph whose advance goes beyond its picture.
    width = std::max(width, floorPixel(pen));
    const int boxWidth = int(box_.width), boxHeight = int(box_.height);
    int x0 = 0;
    // A line wider than the box gives a negative start: 120 in a box of 100 begins at -10 and
    // sticks out on both sides.
    if (align_ == TextHAlignment::Center) x0 = (boxWidth - width) / 2;
    if (align_ == TextHAlignment::Right) x0 = boxWidth - width;
    for (size_t i = 0; i < sprites_.size(); ++i) {
        Sprite* s = sprites_[i];
        if (i >= used) {
            s->setVisible(false);
            continue;
        }
        const GlyphFont::Glyph& glyph = font_->glyphs[size_t(picked[i])];
        s->setTextureRect(glyph.rect);
        // Top aligned in the box: the glyph's picture hangs from the box's top edge.
        s->setPosition(Vec2(float(x0 + pens[i]), float(boxHeight - glyph.height)));
        s->setVisible(glyph.width > 0);
    }
}

}  // namespace eng
