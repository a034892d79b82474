// Sprite geometry (texture rectangles, flips, rotated and trimmed frames) and frame lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace eng;

namespace {

// Checks the quads, colours and offsets that sprites compute, and the frames and textures the
// shared caches load, against exact numbers. Each test gets its own null device, renderer and
// blank 256 x 128 sheet, so texture coordinates are pixel positions divided by 256 and 128. The
// frame, texture and shader caches are singletons that outlive a test, so the destructor empties
// them for the next one.
class SpriteGeometry : public ::testing::Test {
protected:
    SpriteGeometry() : device(), renderer(&device) {
        // createWithData is handed no device, so the sheet is made in the constructor body, once
        // the renderer member exists.
        std::vector<uint8_t> px(size_t{256} * 128 * 4, 255);
        sheet = Texture::createWithData(px.data(), 256, 128, true);
    }
    // This body runs before the members are destroyed, so textures and shaders held by the pool
    // and the caches are let go while the device is still there.
    ~SpriteGeometry() override {
        sheet = nullptr;
        AutoreleasePool::current().drain();
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        ShaderCache::instance().purge();
    }
    // The order of these members matters: the renderer takes the device's address, so the device
    // is built first and destroyed last.
    NullRenderDevice device;
    Renderer renderer;
    RefPtr<Texture> sheet;
};

// The corner label is printed on failure, because the reported line is the one in this helper and
// not the caller's.
void expectUV(const Vertex& v, float u, float t, const char* corner) {
    EXPECT_FLOAT_EQ(v.u, u) << corner;
    EXPECT_FLOAT_EQ(v.v, t) << corner;
}

const char* kFrames = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict><key>frame</key><string>{{0,0},{64,32}}</string><key>offset</key><string>{0,0}</string>
          <key>rotated</key><false/><key>sourceSize</key><string>{64,32}</string></dict>
    <key>turned.png</key>
    <dict><key>frame</key><string>{{128,0},{64,32}}</string><key>rotated</key><true/></dict>
    <key>trimmed.png</key>
    <dict><key>x</key><integer>64</integer><key>y</key><integer>64</integer>
          <key>width</key><integer>20</integer><key>height</key><integer>10</integer>
          <key>offsetX</key><real>5</real><key>offsetY</key><real>-2</real>
          <key>originalWidth</key><integer>40</integer><key>originalHeight</key><integer>30</integer></dict>
    <key>outside.png</key>
    <dict><key>frame</key><string>{{240,0},{64,32}}</string></dict>
    <key>broken.png</key>
    <dict><key>frame</key><string>{{1,2}}</string></dict>
    <key>notadict.png</key><string>oops</string>
  </dict>
</dict></plist>)";

}  // namespace

TEST_F(SpriteGeometry, TextureRectMapsToCornersAndFlips) {
    RefPtr<Sprite> s = Sprite::createWithTexture(sheet, Rect(64, 32, 64, 32));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Rect rows count from the image's top row (texture v = 0).
    const Quad& q = s->getLocalQuad();
    // The rectangle spans u from 64 / 256 = 0.25 to 128 / 256 = 0.5 and v from 32 / 128 = 0.25 to
    // 64 / 128 = 0.5. Positions count y upwards while v grows downwards, so the bottom-left corner
    // takes the larger v.
    expectUV(q.bl, 0.25f, 0.5f, "bl");
    expectUV(q.tr, 0.5f, 0.25f, "tr");
    EXPECT_EQ(q.tr.x, 64);
    EXPECT_EQ(q.tr.y, 32);
    // A flip swaps texture coordinates: bottom-left now reads the right edge, u = 0.5, and its v
    // stays as it was.
    s->setFlipX(true);
    expectUV(s->getLocalQuad().bl, 0.5f, 0.5f, "flipX bl");
    s->setFlipX(false);
    s->setFlipY(true);
    expectUV(s->getLocalQuad().bl, 0.25f, 0.25f, "flipY bl");
    // A rectangle larger than the texture repeats it (coordinates past 1).
    s->setFlipY(false);
    s->setTextureRect(Rect(0, 0, 512, 256));
    // 512 / 256 and 256 / 128 both give 2; the top row stays at v = 0.
    expectUV(s->getLocalQuad().tr, 2.0f, 0.0f, "repeat tr");
    expectUV(s->getLocalQuad().bl, 0.0f, 2.0f, "repeat bl");
}

TEST_F(SpriteGeometry, TintAndOpacityFollowTheTexturesAlpha) {
    RefPtr<Sprite> s = Sprite::createWithTexture(sheet);
    s->setColor(Color3B(200, 100, 0));
    // Each channel becomes value * 128 / 255: 200 gives 100 and 100 gives 50, while alpha is 128
    // itself.
    s->setOpacity(128);
    // Premultiplied texture: opacity scales the colour too.
    EXPECT_EQ(s->getLocalQuad().tl.color, Color4B(100, 50, 0, 128));
    EXPECT_EQ(s->getBlendFunc(), blend::premultiplied());
    std::vector<uint8_t> px(size_t{4} * 4 * 4, 255);
    // The last argument marks the alpha as straight, so the colour below stays at 200, 100, 0 and
    // only alpha carries the opacity.
    RefPtr<Texture> straight = Texture::createWithData(px.data(), 4, 4, false);
    RefPtr<Sprite> t = Sprite::createWithTexture(straight);
    t->setColor(Color3B(200, 100, 0));
    t->setOpacity(128);
    EXPECT_EQ(t->getLocalQuad().tl.color, Color4B(200, 100, 0, 128));
    EXPECT_EQ(t->getBlendFunc(), blend::straightAlpha());
    // An explicit blend survives a texture change.
    t->setBlendFunc(blend::additive());
    // The sheet is premultiplied and the old texture was not, so a blend picked from the texture
    // would change here.
    t->setTexture(sheet);
    EXPECT_EQ(t->getBlendFunc(), blend::additive());
}

TEST_F(SpriteGeometry, FrameListLoadsGoodFramesAndSkipsBadOnes) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    // The return value counts the frames added, not the entries read.
    EXPECT_EQ(cache.addSpriteFramesWithData(kFrames, std::string(kFrames).size(), sheet), 3u);
    EXPECT_EQ(cache.getSpriteFrameByName("outside.png"), nullptr) << "region past the sheet edge";
    EXPECT_EQ(cache.getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("notadict.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);

    SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(s);
    // The size is that of the upright picture, although its region on the sheet is 32 wide and 64
    // high.
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    // Stored turned clockwise in a 32 x 64 region at (128, 0): the picture's bottom-left is
    // the region's top-left, its top-right the region's bottom-right.
    expectUV(s->getLocalQuad().bl, 0.5f, 0.0f, "bl");
    // The region covers u from 128 / 256 = 0.5 to 160 / 256 = 0.625 and v from 0 to 64 / 128 =
    // 0.5. The picture's bottom-right is therefore the region's bottom-left, (0.5, 0.5).
    expectUV(s->getLocalQuad().tr, 0.625f, 0.5f, "tr");
    expectUV(s->getLocalQuad().br, 0.5f, 0.5f, "br");

    RefPtr<Sprite> trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(trimmed);
    // A trimmed sprite reports its original size, not the 20 x 10 that is left on the sheet.
    EXPECT_EQ(trimmed->getContentSize(), Size(40, 30));
    // Centred in the original, moved by the offset (y up).
    EXPECT_EQ(trimmed->getOffsetPosition(), Vec2(15, 8));
    // Unflipped, x is (40 - 20) / 2 + 5 = 15 and y is (30 - 10) / 2 - 2 = 8. The flip negates only
    // the x offset: 10 - 5 = 5.
    trimmed->setFlipX(true);
    EXPECT_EQ(trimmed->getOffsetPosition(), Vec2(5, 8));

    // Switching frames must also replace the size, here from 40 x 30 to 64 x 32.
    trimmed->setDisplayFrame(cache.getSpriteFrameByName("plain.png"));
    EXPECT_TRUE(trimmed->isFrameDisplayed(cache.getSpriteFrameByName("plain.png")));
    EXPECT_FALSE(trimmed->isFrameDisplayed(cache.getSpriteFrameByName("trimmed.png")));
    EXPECT_EQ(trimmed->getContentSize(), Size(64, 32));
}

TEST_F(SpriteGeometry, MalformedFrameListsAddNothing) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    // In order: empty input, text that is not XML, frames given as a string, a position that is
    // not a number, and a negative width.
    const std::string bad[] = {"", "not xml at all", "<plist><dict><key>frames</key><string>x</string></dict></plist>",
                               // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one list, two lines
                               "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key>"
                               "<string>{{nan,0},{1,1}}</string></dict></dict></dict></plist>",
                               "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key>"
                               "<string>{{0,0},{-4,1}}</string></dict></dict></dict></plist>"};
    for (const std::string& xml : bad)
        EXPECT_EQ(cache.addSpriteFramesWithData(xml.data(), xml.size(), sheet), 0u) << xml;
    EXPECT_EQ(cache.addSpriteFramesWithFile("SpriteSheet/doesNotExist.plist"), 0u);
    EXPECT_EQ(cache.addSpriteFramesWithFile("../../etc/passwd"), 0u);
    // The cache is shared, so zero here also depends on earlier tests having emptied it.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(SpriteGeometry, ImageFilesLoadPremultipliedAndMissingOnesGiveNothing) {
    FileUtils& files = FileUtils::instance();
    // The asset root is process-wide state, so it is remembered here and put back at the end.
    const std::string oldRoot = files.getAssetRoot();
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/zvrenderXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    files.setAssetRoot(dir);
    // 2 x 1: opaque red, half-transparent white.
    const uint8_t px[] = {255, 0, 0, 255, 255, 255, 255, 128};
    ASSERT_TRUE(Image::savePng(std::string(dir) + "/pic.png", 2, 1, px));
    {
        // This file exists under a .png name, so the failure tested below comes from its contents;
        // nothere.png covers the missing file.
        FILE* f = std::fopen((std::string(dir) + "/junk.png").c_str(), "wb");
        std::fputs("not a png", f);
        std::fclose(f);
    }

    Image image;
    ASSERT_TRUE(image.loadPngFile(std::string(dir) + "/pic.png"));
    image.premultiply();
    // Byte 4 is the red of the second pixel: 255 * 128 / 255 = 128. Byte 7 is its alpha, which
    // premultiplying leaves alone.
    EXPECT_EQ(image.pixels()[4], 128);
    EXPECT_EQ(image.pixels()[7], 128);

    // The cache finds the picture by its bare name through the asset root set above, whereas Image
    // was given the full path.
    Texture* t = TextureCache::instance().addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getContentSize(), Size(2, 1));
    EXPECT_EQ(TextureCache::instance().addImage("pic.png"), t) << "cached";
    EXPECT_EQ(TextureCache::instance().addImage("junk.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().addImage("nothere.png"), nullptr);
    EXPECT_EQ(Sprite::create("nothere.png"), nullptr);
    EXPECT_EQ(Sprite::create("junk.png", Rect(0, 0, 1, 1)), nullptr);

    t->setTexParameters(gl::kLinear, gl::kLinear, gl::kRepeat, gl::kRepeat);
    // The null device remembers the last parameters it received, which shows that the call reached
    // it. The extra parentheses keep the macro from splitting its arguments at the commas inside
    // the braces.
    EXPECT_EQ(device.lastTextureParams(), (TextureParams{gl::kLinear, gl::kLinear, gl::kRepeat, gl::kRepeat}));

    files.setAssetRoot(oldRoot);
    // rmdir removes only an empty folder, so both files go first.
    std::remove((std::string(dir) + "/pic.png").c_str());
    std::remove((std::string(dir) + "/junk.png").c_str());
    rmdir(dir);
}
