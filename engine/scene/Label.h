#pragma once
// TrueType text rendered into a texture (white glyphs, tinted by the sprite colour). With
// box dimensions the text wraps at the box width and is aligned inside the box, which is
// the content size; without, the content size is the text's own size. Font names resolve
// through FileUtils (aliases included). A missing font gives a label that shows nothing.
#include <string>

#include "engine/scene/Sprite.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Sprite {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                         TextHAlignment hAlignment, TextVAlignment vAlignment = TextVAlignment::Top);

    Label();
    ~Label() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Center,
                        TextVAlignment vAlignment = TextVAlignment::Top);

    // Re-renders only when the text changes.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    const Size& getDimensions() const { return dimensions_; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Times the text was rendered (tests check setString skips unchanged text).
    unsigned renderCount() const { return renderCount_; }
    // True when the font was found and opened.
    bool hasFont() const { return fontFound_; }

    // Drops the opened fonts (at exit or between tests).
    static void purgeFonts();

    // Renders a text now so that a label made later with exactly these arguments shows it
    // without rendering (an overlay that opens in play costs no font work then). Kept until
    // dropPrepared.
    static void prepare(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment = TextVAlignment::Top);
    static void dropPrepared();
    static size_t preparedCount();

private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    unsigned renderCount_ = 0;
    bool fontFound_ = false;
    // The font opened for this label, found once: a score changing in battle looks up no file.
    void* font_ = nullptr;
    unsigned fontGeneration_ = 0;  // of the font cache when font_ was found; 0 = not yet
};

}  // namespace eng
