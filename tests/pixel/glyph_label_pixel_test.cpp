// A line drawn from rasterised glyphs is the very picture a label renders for the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PixelTest.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/GlyphLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

class GlyphPixels : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // Both the label and the glyph font ask for the first name, so the alias gives them the
        // same face to draw with.
        FileUtils::instance().addAlias("ArialRoundedMT-Bold.ttf", "fonts/Comfortaa-Bold.ttf");
    }

    // The frame with `node` alone on it, anchored at (8, 200) with a tint.
    std::vector<Color4B> frameOf(Node* node) {
        node->setAnchorPoint(Vec2(0, 0));
        node->setPosition(8, 200);
        node->setColor(Color3B(200, 200, 200));
        renderFrame(node);
        std::vector<Color4B> pixels;
        // The 300 x 40 box stands at y 200 to 240. The rows read go ten further on both sides, so
        // ink that strays above or below the box counts as a difference too.
        for (int y = 190; y < 250; ++y)
            for (int x = 0; x < 320; ++x) pixels.push_back(pixel(x, y));
        return pixels;
    }
};

// A text may use only the characters rasterised in the loop below; a case with others needs them
// added there.
struct Case {
    const char* text;
    float size;
    TextHAlignment align;
};

}  // namespace

TEST_F(GlyphPixels, EveryTextMatchesTheLabelPixelForPixel) {
    const char* const font = "ArialRoundedMT-Bold.ttf";
    const Case cases[] = {
        {"SCORE : 0", 26, TextHAlignment::Left},
        {"SCORE : 1234567890", 26, TextHAlignment::Left},
        {"SCORE : 2147483647", 26, TextHAlignment::Left},
        {"3 x", 26, TextHAlignment::Right},
        {"11 x", 26, TextHAlignment::Right},
        {"x 0", 30, TextHAlignment::Left},
        {"x 47", 30, TextHAlignment::Left},
        {"707", 30, TextHAlignment::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RefPtr<Label> label = Label::create(c.text, font, c.size, Size(300, 40), c.align);
        ASSERT_TRUE(label);
        if (!label->hasFont()) GTEST_SKIP() << "game font not in the assets";
        GlyphFont glyphs;
        ASSERT_TRUE(glyphs.rasterize(font, c.size, "SCORE :0123456789x"));
        PictureAtlas packer;
        // The glyphs must be in the packer before build makes the texture, and place comes last
        // because it needs both the packer and the finished atlas.
        glyphs.addTo(packer);
        RefPtr<Texture> atlas(packer.build());
        ASSERT_TRUE(atlas);
        glyphs.place(packer, atlas.get());
        RefPtr<GlyphLabel> line = GlyphLabel::create(glyphs, Size(300, 40), c.align, 24);
        ASSERT_TRUE(line);
        line->setString(c.text);

        // The label is drawn first and the glyph line second, so the draw call count checked at
        // the end belongs to the glyph line.
        const std::vector<Color4B> want = frameOf(label.get());
        const std::vector<Color4B> got = frameOf(line.get());
        size_t differ = 0, ink = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            // Two empty frames would match perfectly, so the pixels the label lights are counted
            // and more than 50 are required.
            if (want[i].r > 0) ++ink;
            if (!(want[i].r == got[i].r && want[i].g == got[i].g && want[i].b == got[i].b)) ++differ;
        }
        EXPECT_GT(ink, 50u);
        EXPECT_EQ(differ, 0u);
        EXPECT_EQ(drawCalls(), 1u) << "every glyph in one call";
    }
}

// A heading rendered while a battle loads is what the overlay's label shows when it opens,
// without rendering then; changing that label's text leaves the prepared picture alone.
TEST_F(GlyphPixels, PreparedHeadingIsShownWithoutRenderingAgain) {
    const char* const font = "ArialRoundedMT-Bold.ttf";
    const Size box(300, 40);
    // The prepared picture is found again only by a label with the same text and settings, so the
    // calls below repeat these arguments exactly.
    Label::prepare("GAME OVER", font, 26, box, TextHAlignment::Center, TextVAlignment::Center);
    if (Label::preparedCount() == 0) GTEST_SKIP() << "game font not in the assets";
    RefPtr<Label> shown = Label::create("GAME OVER", font, 26, box, TextHAlignment::Center, TextVAlignment::Center);
    // The vertical alignment is left to its default here, which is enough to miss the prepared
    // picture and render once.
    RefPtr<Label> rendered = Label::create("GAME OVER", font, 26, box, TextHAlignment::Center);
    EXPECT_EQ(shown->renderCount(), 0u);
    EXPECT_EQ(rendered->renderCount(), 1u) << "another alignment is another picture";
    EXPECT_EQ(shown->getContentSize(), box);
    const std::vector<Color4B> prepared = frameOf(shown.get());

    RefPtr<Label> second = Label::create("GAME OVER", font, 26, box, TextHAlignment::Center, TextVAlignment::Center);
    // The rest of the test means something only if both labels share one texture. The new text
    // must then go into a texture of its own, since writing into the shared one would change what
    // the first label shows.
    ASSERT_EQ(second->getTexture(), shown->getTexture());
    second->setString("RETRY");
    EXPECT_NE(second->getTexture(), shown->getTexture());
    EXPECT_EQ(frameOf(shown.get()), prepared);
    // Once the prepared pictures are dropped, the same request has to render again.
    Label::dropPrepared();
    EXPECT_EQ(Label::create("GAME OVER", font, 26, box, TextHAlignment::Center, TextVAlignment::Center)->renderCount(),
              1u);
}
