#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/platform/AssetReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

constexpr int kMaxTextureSide = 4096;
// Label pixels kept between renders: enough for the battle's counters, not for a help page.
constexpr size_t kKeptScratchBytes = size_t{256} * 1024;

// Open fonts by file and size. The cache holds its own reference on the font library, so
// others starting and stopping it cannot pull it away from fonts still open; both go at exit.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    bool libraryHeld = false;
    unsigned generation = 1;  // changes whenever fonts are closed

    bool holdLibrary() {
        if (!libraryHeld) libraryHeld = TTF_Init() == 0;
        return libraryHeld;
    }
    void closeAll() {
        for (auto& entry : open) TTF_CloseFont(entry.second);
        open.clear();
        ++generation;
    }
    ~FontCache() {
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
    int points = std::max(1, std::min(512, int(std::lround(size))));
    auto key = std::make_pair(path, points);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), points);
    if (font) fonts()[key] = font;
    else AssetReport::problem(fontName, std::string("not a readable font (") + TTF_GetError() + ")");
    return font;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at newlines, then wraps each paragraph at word boundaries to `maxWidth` (0: no wrap).
// `lines` is refilled; a single line that fits is copied into the storage already there.
void layoutLines(TTF_Font* font, const std::string& text, int maxWidth, std::vector<std::string>& lines) {
    if (text.find('\n') == std::string::npos && (maxWidth <= 0 || textWidth(font, text) <= maxWidth)) {
        lines.resize(1);
        lines[0] = text;
        return;
    }
    lines.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string paragraph = text.substr(start, nl - start);
        if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos < paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) space = paragraph.size();
                std::string word = paragraph.substr(pos, space - pos);
                std::string candidate = line;
                if (!candidate.empty()) candidate += ' ';
                candidate += word;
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
    std::vector<SDL_Surface*> rendered;
    std::vector<uint8_t> pixels;
};

RenderScratch& scratch() {
    static RenderScratch s;
    return s;
}

// Renders one line white on transparent as straight RGBA; empty on failure.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line) {
    if (line.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    return rgba;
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
    fontSize_ = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 12;
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::render() {
    ++renderCount_;
    if (fontGeneration_ != fontCache().generation) {
        font_ = openFont(fontName_, fontSize_);
        fontGeneration_ = font_ ? fontCache().generation : 0;
    }
    TTF_Font* font = static_cast<TTF_Font*>(font_);
    fontFound_ = font != nullptr;
    int boxW = std::min(kMaxTextureSide, int(std::ceil(dimensions_.width)));
    int boxH = std::min(kMaxTextureSide, int(std::ceil(dimensions_.height)));
    if (!font) {
        setTextureRect(Rect(0, 0, float(boxW), float(boxH)));
        setTexture(nullptr);
        return;
    }
    std::vector<std::string>& lines = scratch().lines;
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
        for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
        setTextureRect(Rect(0, 0, float(std::max(W, 0)), float(std::max(H, 0))));
        return;
    }
    std::vector<uint8_t>& pixels = scratch().pixels;
    pixels.assign(size_t(W) * size_t(H) * 4, 0);
    int top = 0;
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
                const uint8_t* p = src + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
                uint8_t* d = &pixels[(size_t(dy) * size_t(W) + size_t(dx)) * 4];
                unsigned a = p[3];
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

}  // namespace eng
