/*
 * Turns text into textures with SDL_ttf and rasterises single glyphs for GlyphFont. A Label first
 * looks for a picture rendered ahead by prepare(); otherwise render() gets a font from the cache,
 * breaks the text into lines, draws each one and copies them into one premultiplied RGBA buffer
 * that becomes the sprite's texture. Fonts, scratch buffers and prepared pictures are shared by
 * all labels without locks, so this belongs on one thread. A texture's key decides ownership:
 * render() overwrites a texture only when its key is empty.
 */
#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if ZV_TEXT_SHAPING
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/GlyphLabel.h"

namespace eng {

namespace {

// Caps each side of a label's picture; text beyond it is clipped while copying.
constexpr int kMaxTextureSide = 4096;
// Label pixels kept between renders: enough for the battle's counters, not for a help page.
constexpr size_t kKeptScratchBytes = size_t{256} * 1024;

// Open fonts by file and size. The cache holds its own reference on the font library, so
// others starting and stopping it cannot pull it away from fonts still open; both go at exit.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    bool libraryHeld = false;
    // Starts at 1, because render() uses 0 to mark a label that has no open font.
    unsigned generation = 1;  // changes whenever fonts are closed

    bool holdLibrary() {
        // Takes a single reference however often it is called. A failed start is tried again on
        // the next call.
        if (!libraryHeld) libraryHeld = TTF_Init() == 0;
        return libraryHeld;
    }
    // Labels may still hold pointers to the fonts closed here. Raising the generation makes them
    // fetch a new one in render() before using the old.
    void closeAll() {
        for (auto& entry : open) TTF_CloseFont(entry.second);
        open.clear();
        ++generation;
    }
    ~FontCache() {
        // Fonts must be closed while the library is still running, so TTF_Quit() comes after.
        closeAll();
        if (libraryHeld) TTF_Quit();
    }
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() { return fontCache().open; }

TTF_Font* openFont(const std::string& fontName, float size) {
    if (!fontCache().holdLibrary()) return nullptr;
    std::string path = FileUtils::instance().fullPathForFilename(fontName);
    if (path.empty()) path = FileUtils::instance().fullPathForFilename("fonts/" + fontName);
    if (path.empty()) {
        AssetReport::problem(fontName, "missing (labels in this font stay empty)");
        return nullptr;
    }
    // Sizes are rounded and held to 1 to 512, so 11.6 and 12.4 share the font opened at 12. The
    // key uses the resolved path, so two names for one file share it as well.
    int points = std::max(1, std::min(512, int(std::lround(size))));
    auto key = std::make_pair(path, points);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), points);
    // Failures are not cached: a later call tries the file again and reports again.
    if (font) fonts()[key] = font;
    else AssetReport::problem(fontName, std::string("not a readable font (") + TTF_GetError() + ")");
    return font;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // A failed measurement counts as width 0, so layoutLines() treats that text as fitting.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at newlines, then wraps each paragraph at word boundaries to `maxWidth` (0: no wrap).
// `lines` is refilled; a single line that fits is copied into the storage already there.
void layoutLines(TTF_Font* font, const std::string& text, int maxWidth, std::vector<std::string>& lines) {
    if (text.find('\n') == std::string::npos && (maxWidth <= 0 || textWidth(font, text) <= maxWidth)) {
        // resize(1) and assignment reuse the first string's storage, so a changing one-line text
        // needn't allocate. An empty text also gives one empty line.
        lines.resize(1);
        lines[0] = text;
        return;
    }
    lines.clear();
    size_t start = 0;
    // The <= lets a trailing newline produce an empty last line: "a\n" yields "a", then "" at
    // start = 2, and stops at 3.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string paragraph = text.substr(start, nl - start);
        if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            // Fills each line greedily. If every character were 1 wide and maxWidth 6, "aa bbb cc"
            // would give "aa bbb" and "cc". Spaces at the start of a wrapped paragraph vanish,
            // since an empty line gets no separator.
            std::string line;
            size_t pos = 0;
            while (pos < paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) space = paragraph.size();
                std::string word = paragraph.substr(pos, space - pos);
                std::string candidate = line;
                if (!candidate.empty()) candidate += ' ';
                candidate += word;
                // Without the check for an empty line, a word wider than the box would first push
                // a blank one. Such a word is not split; it gets a line of its own.
                if (!line.empty() && textWidth(font, candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                pos = space + 1;
            }
            lines.push_back(line);
        }
        start = nl + 1;
    }
}

// Scratch of every label's rendering (drawing happens on one thread): kept between renders so
// that a changing text allocates nothing once the largest label was drawn.
struct RenderScratch {
    std::vector<std::string> lines;
    // Holds surfaces only during one render(), which frees each of them before it returns; entries
    // may be null.
    std::vector<SDL_Surface*> rendered;
    std::vector<uint8_t> pixels;
};

RenderScratch& scratch() {
    static RenderScratch s;
    return s;
}

// Renders one line white on transparent as straight RGBA; empty on failure.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line) {
    // render() skips the null but still advances by a line, so blank lines keep their height.
    if (line.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    // RGBA32 fixes the byte order as R, G, B, A on any machine, which the code reading p[0] to
    // p[3] relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    return rgba;
}

// The font library shapes its lines: pairs kern by fractions of a pixel that add up along a
// line. Shaping each pair the same way gives the steps in 1/64 pixels; false when no shaper.
bool shapePairs(const std::string& path, int points, GlyphFont& glyphs) {
#if ZV_TEXT_SHAPING
    // Uses a library and face of its own, apart from the ones SDL_ttf has open. The caller must
    // already have sized glyphs.kerning to n * n.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    // FreeType takes the size in 1/64 points, and a resolution of 0 means 72 dpi, so one point is
    // one pixel.
    bool ok = FT_New_Face(library, path.c_str(), 0, &face) == 0 &&
              FT_Set_Char_Size(face, 0, FT_F26Dot6{points} * 64, 0, 0) == 0;
    hb_font_t* shaper = ok ? hb_ft_font_create(face, nullptr) : nullptr;
    if (shaper) {
        hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
        hb_buffer_t* buffer = hb_buffer_create();
        // The first glyph's advance in a shaped pair: its own step plus the pair's kerning.
        auto firstAdvance = [&](const char* text) {
            // The reset also clears direction, script and language, so they are set again for each
            // string.
            hb_buffer_reset(buffer);
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_add_utf8(buffer, text, -1, 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(shaper, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(buffer, &count);
            return count ? int(at[0].x_advance) : 0;
        };
        const size_t n = glyphs.glyphs.size();
        for (size_t a = 0; a < n; ++a) {
            const char single[2] = {glyphs.glyphs[a].ch, 0};
            // Replaces the whole-pixel advance stored by rasterize() with the shaped one.
            glyphs.glyphs[a].advance = firstAdvance(single);
            for (size_t b = 0; b < n; ++b) {
                const char pair[3] = {glyphs.glyphs[a].ch, glyphs.glyphs[b].ch, 0};
                // If a glyph advances 640 alone and 610 before its neighbour, the entry is -30,
                // just under half a pixel closer.
                glyphs.kerning[a * n + b] = firstAdvance(pair) - glyphs.glyphs[a].advance;
            }
        }
        // The shaper refers to the face, so it is destroyed before the face, and the face before
        // its library.
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return shaper != nullptr;
#else
    (void)path;
    (void)points;
    (void)glyphs;
    return false;
#endif
}

// A text rendered ahead: the picture and its rectangle.
struct PreparedText {
    RefPtr<Texture> texture;
    Rect rect;
};

std::map<std::string, PreparedText>& preparedTexts() {
    static std::map<std::string, PreparedText> texts;
    return texts;
}

std::string preparedKey(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextHAlignment h, TextVAlignment v) {
    char tail[96];
    // Everything that affects the picture is in the key: text, font, size, box and both
    // alignments.
    std::snprintf(tail, sizeof tail, "|%g|%gx%g|%d|%d", double(fontSize), double(dimensions.width),
                  double(dimensions.height), int(h), int(v));
    return text + '|' + fontName + tail;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = new Label();
    if (!l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

Label::Label() = default;
Label::~Label() = default;

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    // Zero, negative, infinite and NaN sizes become 12. In the next line a negative box side
    // becomes 0, which means that side follows the text.
    fontSize_ = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 12;
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    auto& prepared = preparedTexts();
    if (!prepared.empty()) {
        // Looks up the cleaned-up member values, not the arguments. prepare() stores under the
        // same values, so a size of 0 on both sides still matches as 12.
        auto it = prepared.find(preparedKey(text_, fontName_, fontSize_, dimensions_, hAlign_, vAlign_));
        if (it != prepared.end()) {
            // Shared with later labels of the same text: a change of text makes a picture of its own.
            setTexture(it->second.texture.get());
            setTextureRect(it->second.rect);
            // No font has been opened on this path; render() fetches it if the text changes.
            fontFound_ = true;
            return true;
        }
    }
    render();
    return true;
}

void Label::prepare(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                    TextHAlignment hAlignment, TextVAlignment vAlignment) {
    RefPtr<Label> label(create(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
    // Without a font or a texture there is no picture to share, as with an empty text and no box.
    if (!label || !label->hasFont() || !label->getTexture()) return;
    Texture* texture = label->getTexture();
    // The key marks the texture as shared, so a label whose text changes makes its own instead of
    // drawing over it. If the text was prepared before, create() returned that keyed texture and
    // the key stays.
    if (texture->getKey().empty()) texture->setKey("label:prepared");
    preparedTexts()[preparedKey(label->text_, label->fontName_, label->fontSize_, label->dimensions_, label->hAlign_,
                                label->vAlign_)] = PreparedText{RefPtr<Texture>(texture), label->getTextureRect()};
}

void Label::dropPrepared() { preparedTexts().clear(); }

size_t Label::preparedCount() { return preparedTexts().size(); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::render() {
    ++renderCount_;
    // font_ may point to a closed font when the generations differ, so it is replaced before use.
    // After a failed open, 0 is stored, which forces another try at the next render.
    if (fontGeneration_ != fontCache().generation) {
        font_ = openFont(fontName_, fontSize_);
        fontGeneration_ = font_ ? fontCache().generation : 0;
    }
    TTF_Font* font = static_cast<TTF_Font*>(font_);
    fontFound_ = font != nullptr;
    int boxW = std::min(kMaxTextureSide, int(std::ceil(dimensions_.width)));
    int boxH = std::min(kMaxTextureSide, int(std::ceil(dimensions_.height)));
    if (!font) {
        // A label without a font keeps its box as its size but shows no picture.
        setTextureRect(Rect(0, 0, float(boxW), float(boxH)));
        setTexture(nullptr);
        return;
    }
    std::vector<std::string>& lines = scratch().lines;
    // boxW limits the wrapping; 0 leaves only the breaks at newlines.
    layoutLines(font, text_, boxW, lines);
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    std::vector<SDL_Surface*>& rendered = scratch().rendered;
    rendered.clear();
    int widest = 0;
    for (const std::string& line : lines) {
        SDL_Surface* s = renderLine(font, line);
        rendered.push_back(s);
        widest = std::max(widest, s ? s->w : 0);
    }
    int W = boxW > 0 ? boxW : std::min(kMaxTextureSide, widest);
    int textH = int(lines.size()) * lineSkip;
    int H = boxH > 0 ? boxH : std::min(kMaxTextureSide, textH);
    if (W <= 0 || H <= 0) {
        // This early exit has to free the surfaces itself, as the copying loop below won't run.
        // Null entries are fine for SDL_FreeSurface().
        for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
        setTextureRect(Rect(0, 0, float(std::max(W, 0)), float(std::max(H, 0))));
        return;
    }
    std::vector<uint8_t>& pixels = scratch().pixels;
    // Writes zero over the whole buffer, giving a transparent background and removing the previous
    // label's pixels.
    pixels.assign(size_t(W) * size_t(H) * 4, 0);
    int top = 0;
    // Text taller than the box gives a negative top: 60 in 40 starts at -10 when centred, cutting
    // 10 off each end. The bounds checks in the loop do the clipping.
    if (vAlign_ == TextVAlignment::Center) top = (H - textH) / 2;
    if (vAlign_ == TextVAlignment::Bottom) top = H - textH;
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        int x0 = 0;
        if (hAlign_ == TextHAlignment::Center) x0 = (W - s->w) / 2;
        if (hAlign_ == TextHAlignment::Right) x0 = W - s->w;
        int y0 = top + int(i) * lineSkip;
        SDL_LockSurface(s);
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            int dy = y0 + y;
            if (dy < 0 || dy >= H) continue;
            for (int x = 0; x < s->w; ++x) {
                int dx = x0 + x;
                if (dx < 0 || dx >= W) continue;
                // Rows are stepped by pitch, since a surface may pad them beyond 4 bytes per
                // pixel.
                const uint8_t* p = src + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
                uint8_t* d = &pixels[(size_t(dy) * size_t(W) + size_t(dx)) * 4];
                unsigned a = p[3];
                // Premultiplies with rounding: 255 at alpha 128 gives (32640 + 127) / 255 = 128.
                // The sum never exceeds 255 * 255 + 127, so the result fits a byte.
                d[0] = uint8_t((p[0] * a + 127) / 255);
                d[1] = uint8_t((p[1] * a + 127) / 255);
                d[2] = uint8_t((p[2] * a + 127) / 255);
                d[3] = uint8_t(a);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    Texture* texture = getTexture();
    // An empty key means this label's own texture, which is refilled in place. A keyed one may be
    // on show elsewhere, so it is left alone and a new texture takes its place.
    if (texture && texture->getKey().empty()) {
        texture->updateData(pixels.data(), W, H, true);
    } else {
        texture = Texture::createWithData(pixels.data(), W, H, true);
        setTexture(texture);
    }
    setTextureRect(Rect(0, 0, float(W), float(H)));
    // A page of text is drawn once: its large scratch is not worth keeping.
    if (pixels.capacity() > kKeptScratchBytes) std::vector<uint8_t>().swap(pixels);
}

void Label::purgeFonts() { fontCache().closeAll(); }

bool GlyphFont::rasterize(const std::string& fontName, float fontSize, const std::string& characters) {
    // Starts afresh, so a failed call leaves no glyphs or kerning from an earlier font behind.
    glyphs.clear();
    kerning.clear();
    if (!fontCache().holdLibrary()) return false;
    std::string path = FileUtils::instance().fullPathForFilename(fontName);
    if (path.empty()) path = FileUtils::instance().fullPathForFilename("fonts/" + fontName);
    if (path.empty()) {
        AssetReport::problem(fontName, "missing (its glyphs stay empty)");
        return false;
    }
    const int points = std::max(1, std::min(512, int(std::lround(fontSize))));
    // Opened for this alone and closed at once: the glyphs are all that is kept.
    TTF_Font* font = TTF_OpenFont(path.c_str(), points);
    if (!font) {
        AssetReport::problem(fontName, std::string("not a readable font (") + TTF_GetError() + ")");
        return false;
    }
    for (char c : characters) {
        // Repeated characters are stored once, so find() has a single match for each.
        if (find(c) >= 0) continue;
        Glyph g;
        g.ch = c;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // The cast through unsigned char keeps bytes above 127 from turning into huge code points.
        // A character the font can't measure is left out.
        if (TTF_GlyphMetrics32(font, Uint32(static_cast<unsigned char>(c)), &minx, &maxx, &miny, &maxy, &advance) != 0)
            continue;
        // SDL_ttf reports whole pixels: 9 becomes 576 in the 1/64 units layout() adds up.
        g.advance = advance * 64;
        // Rendered exactly as a label renders a line of this one character.
        if (SDL_Surface* s = renderLine(font, std::string(1, c))) {
            g.width = s->w;
            g.height = s->h;
            g.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
                uint8_t* d = &g.rgba[size_t(y) * size_t(s->w) * 4];
                for (int x = 0; x < s->w; ++x, src += 4, d += 4) {
                    const unsigned a = src[3];
                    // The same premultiplying as in Label::render(), so both kinds of label get
                    // the same pixel values.
                    d[0] = uint8_t((src[0] * a + 127) / 255);
                    d[1] = uint8_t((src[1] * a + 127) / 255);
                    d[2] = uint8_t((src[2] * a + 127) / 255);
                    d[3] = uint8_t(a);
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
        glyphs.push_back(std::move(g));
    }
    const size_t n = glyphs.size();
    // The table must have its full size before shapePairs() writes into it. If the font has
    // kerning switched off, it stays zero and the advances stay whole pixels.
    kerning.assign(n * n, 0);
    if (TTF_GetFontKerning(font) && !shapePairs(path, points, *this)) {
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b)
                kerning[a * n + b] =
                    64 * TTF_GetFontKerningSizeGlyphs32(font, Uint32(static_cast<unsigned char>(glyphs[a].ch)),
                                                        Uint32(static_cast<unsigned char>(glyphs[b].ch)));
    }
    TTF_CloseFont(font);
    return !glyphs.empty();
}

}  // namespace eng
