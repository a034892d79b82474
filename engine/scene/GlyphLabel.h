#pragma once
// A one-line text drawn from glyphs rasterised once (a score, a count): each character is a
// sprite of a shared atlas, so changing the text renders nothing, allocates nothing and the
// whole line joins its neighbours' draw call. It lays out and looks exactly as a Label with the
// same font, size, box and alignment (top aligned), for the characters its font holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/PictureAtlas.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;
class Texture;

// The characters of one font at one size, rasterised white as a Label renders them.
struct GlyphFont {
    struct Glyph {
        char ch = 0;
        int advance = 0;  // pen step in 1/64 pixel
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // premultiplied, until packed
        int atlasIndex = -1;
        Rect rect;  // in the atlas, once packed
    };
    std::vector<Glyph> glyphs;
    std::vector<int> kerning;  // glyphs.size() squared: 1/64 pixels added between a pair
    RefPtr<Texture> atlas;

    // Rasterises `characters` through the font library (the font stays open only while this
    // runs). False when the font is missing.
    bool rasterize(const std::string& fontName, float fontSize, const std::string& characters);
    // Adds the glyphs to `atlas`; after it is built, place() records their rectangles.
    void addTo(PictureAtlas& packer);
    void place(const PictureAtlas& packer, Texture* texture);
    // Index of a character, or -1.
    int find(char c) const;
    int kern(int a, int b) const;
};

class GlyphLabel : public Node {
public:
    // Up to `maxChars` characters (more are cut); the content size is the box.
    static GlyphLabel* create(const GlyphFont& font, const Size& box, TextHAlignment align, size_t maxChars);
    bool initWithFont(const GlyphFont& font, const Size& box, TextHAlignment align, size_t maxChars);

    // Lays the text out again only when it changed; characters the font lacks are skipped.
    // Allocates nothing for texts up to maxChars.
    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    const Size& getDimensions() const { return box_; }
    TextHAlignment getHorizontalAlignment() const { return align_; }
    bool hasFont() const { return font_ && !font_->glyphs.empty(); }
    // Tints every glyph.
    void setColor(const Color3B& color) override;

private:
    void layout();

    const GlyphFont* font_ = nullptr;  // owned by whoever made the atlas; outlives the label
    Size box_;
    TextHAlignment align_ = TextHAlignment::Left;
    std::string text_;
    std::vector<Sprite*> sprites_;  // children, one per character slot
};

}  // namespace eng
