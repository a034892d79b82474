// Every asset the game names must exist, decode through the libraries the game uses, and suit
// its users. The names are gathered from the game's code, the mission data and
// tools/asset-names.txt, so a name added anywhere is checked without editing this file.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "support/AssetNames.h"
#include "support/AudioProbe.h"
#include "support/PngPicture.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zvtest::assetRoot;
using zvtest::endsWith;
using zvtest::gathered;
using zvtest::Gathered;
using zvtest::loadPicture;
using zvtest::Picture;
using zvtest::readFile;

// Audio through the game's mixer, on the dummy driver so no sound card is needed.
class Audio : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one open mixer. Each step is tried only
    // while ready_ still holds, and each test asserts ready_ first, so a failed set-up is reported
    // there with the mixer's error text.
    static void SetUpTestSuite() {
        // SDL picks its audio driver during SDL_Init, so the variable has to be set before that
        // call; the last argument replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ready_ = SDL_Init(SDL_INIT_AUDIO) == 0;
        Mix_Init(MIX_INIT_MP3);
        ready_ = ready_ && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        Uint16 format = 0;
        // The device may open with another rate or channel count than asked for. The real values
        // are kept because decoded chunks are in the device's format, and measuring them with the
        // wrong rate would give wrong lengths.
        ready_ = ready_ && Mix_QuerySpec(&rate_, &format, &channels_) && format == AUDIO_S16SYS;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Static because the suite's set-up has no fixture object and googletest builds a new one for
    // each test.
    static bool ready_;
    static int rate_, channels_;
};
bool Audio::ready_ = false;
int Audio::rate_ = 0;
int Audio::channels_ = 0;

// v & (v - 1) clears the lowest set bit, so a power of two leaves nothing: 64 & 63 is 0, while 96
// & 95 is 64. Zero would pass that test too, hence the v > 0.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST(AssetNames, EveryGatheredNameNamesAnExistingFile) {
    const Gathered& g = gathered();
    // A lost name list or an empty gathering would leave the loop below with little or nothing to
    // check and still pass, so both are ruled out first.
    ASSERT_TRUE(fs::exists(zvtest::sourceRoot() / "tools" / "asset-names.txt"));
    ASSERT_FALSE(g.files.empty());
    for (const std::string& n : g.files) {
        // Looked up only for the failure message, which then tells where the name was used; a name
        // without a recorded origin prints "?".
        auto where = g.origin.find(n);
        EXPECT_TRUE(fs::is_regular_file(assetRoot() / n))
            << n << " (named in " << (where == g.origin.end() ? "?" : where->second) << ")";
    }
}

TEST(Pictures, DecodeAndCarrySomethingVisible) {
    for (const std::string& n : gathered().files) {
        if (!endsWith(n, ".png")) continue;
        const Picture p = loadPicture(assetRoot() / n);
        // A picture that does not decode ends the test here, since its size and pixels mean
        // nothing; the softer checks below let the loop go on and report further pictures.
        ASSERT_TRUE(p.ok) << n;
        EXPECT_GT(p.w, 0) << n;
        EXPECT_LE(std::max(p.w, p.h), 2048) << n << ": too large for a phone's texture limit";
        // Counts pixels with alpha above 16 of 255, so a picture holding nothing but a faint haze
        // still counts as empty.
        int visible = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) visible += p.alphaAt(x, y) > 16;
        EXPECT_GT(visible, 0) << n << " is fully transparent";
    }
}

TEST(Pictures, FloorTilesHavePowerOfTwoSides) {
    // Counts the matches so that renaming the tiles cannot turn this into a test that checks
    // nothing.
    int tiles = 0;
    for (const std::string& n : gathered().files) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (n.rfind("Images/gridTile", 0) != 0) continue;
        ++tiles;
        const Picture p = loadPicture(assetRoot() / n);
        ASSERT_TRUE(p.ok) << n;
        // OpenGL ES 2 and WebGL 1 repeat a texture only when both of its sides are powers of two.
        EXPECT_TRUE(isPowerOfTwo(p.w) && isPowerOfTwo(p.h)) << n << " is " << p.w << " x " << p.h;
    }
    EXPECT_GT(tiles, 0);
}

TEST(Pictures, TrailHasHeadBodyAndTailAcrossItsWidth) {
    // The trail strip samples the columns at 0, 0.25, 0.5 and 0.75 of the width over the full
    // height: each must show a band that is strongest in the middle and fades at the edges.
    const Picture p = loadPicture(assetRoot() / "Images/streak1.png");
    ASSERT_TRUE(p.ok);
    for (double u : {0.0, 0.25, 0.5, 0.75}) {
        // For a strip 64 pixels wide the four columns are 0, 16, 32 and 48.
        const int x = std::min(p.w - 1, int(u * p.w));
        const int mid = p.alphaAt(x, p.h / 2);
        EXPECT_GT(mid, 64) << "column " << u;
        EXPECT_LT(p.alphaAt(x, 0), mid) << "column " << u;
        EXPECT_LT(p.alphaAt(x, p.h - 1), mid) << "column " << u;
    }
}

namespace {
// One hit shape and the picture that must contain it. The radius counts only while the polygon is
// empty; outlines from the table carry 0 there.
struct Shape {
    std::string image;
    std::vector<std::pair<double, double>> polygon;  // points around the centre, y up
    double radius;                                   // circle when polygon is empty
};

// The craft's and the large enemies' outlines as the game keeps them.
struct Outline {
    const char* pictures;  // space-separated
    std::vector<std::pair<double, double>> polygon;
};
// clang-format off
const Outline kOutlines[] = {
#define HIT_OUTLINE(name, pictures, ...) {pictures, {__VA_ARGS__}},
#include "player/FighterHitOutline.def"
#include "enemies/HitOutlines.def"
#undef HIT_OUTLINE
};
// clang-format on

// Hit shapes of the craft and the large enemies, in points around each picture's centre.
const std::vector<Shape>& hitShapes() {
    // Built on the first call and kept, so the reference handed out stays valid for the rest of
    // the run.
    static const std::vector<Shape> s = [] {
        // These entries are circles. A radius of 140 asks for a picture of at least 280 pixels on
        // each side, because the fit test compares it with the shorter half.
        std::vector<Shape> out = {
            {"Images/wingman.png", {}, 16},      {"Images/drone.png", {}, 16},
            {"Images/orbiter.png", {}, 16},      {"Images/enemy/battleship.png", {}, 44},
            {"Images/enemy/boss1.png", {}, 140},
        };
        for (const Outline& o : kOutlines) {
            // Several pictures may share one outline; reading word by word adds a separate shape
            // for each of them.
            std::istringstream pictures(o.pictures);
            for (std::string picture; pictures >> picture;) out.push_back({picture, o.polygon, 0});
        }
        return out;
    }();
    return s;
}
}  // namespace

TEST(Pictures, HitShapesFitInsideTheirPictures) {
    for (const Shape& s : hitShapes()) {
        const Picture p = loadPicture(assetRoot() / s.image);
        ASSERT_TRUE(p.ok) << s.image;
        // Halved as doubles so that an odd side keeps its half: 45 pixels give 22.5.
        const double hw = p.w / 2.0, hh = p.h / 2.0;
        if (s.polygon.empty()) {
            EXPECT_LE(s.radius, std::min(hw, hh)) << s.image << " " << p.w << " x " << p.h;
        }
        // The vertices are relative to the picture's centre, so comparing absolute values covers
        // all four sides and the direction of y does not matter. A circle has no vertices and
        // skips this loop.
        for (auto [x, y] : s.polygon)
            EXPECT_TRUE(std::abs(x) <= hw && std::abs(y) <= hh)
                << s.image << " (" << p.w << " x " << p.h << ") does not carry vertex " << x << ", " << y;
    }
    // Pieces placed from a picture's bottom-left corner: the pods sit symmetrically at the core's
    // four corners, the turret on the boss's centre line inside the picture.
    const Picture core = loadPicture(assetRoot() / "Images/enemy/boss6_core.png");
    ASSERT_TRUE(core.ok);
    // The two corner offsets average to 75, so the core has to be exactly 150 pixels wide, and by
    // the next line as high. Moving the pods or resizing the picture means changing both.
    EXPECT_DOUBLE_EQ((-42 + 192) / 2.0, core.w / 2.0);
    EXPECT_DOUBLE_EQ((-42 + 192) / 2.0, core.h / 2.0);
    const Picture boss5 = loadPicture(assetRoot() / "Images/enemy/boss5.png");
    ASSERT_TRUE(boss5.ok);
    // The turret sits 150 points from the left edge, which is the centre line only while the
    // picture is 300 pixels wide; its height of 226 must lie below the top edge.
    EXPECT_DOUBLE_EQ(150, boss5.w / 2.0);
    EXPECT_LT(226, boss5.h);
    // Jets use a circle of half their width: the picture must be about a jet's size.
    const Picture turret = loadPicture(assetRoot() / "Images/enemy/turret.png");
    ASSERT_TRUE(turret.ok);
    EXPECT_GE(turret.h / 2.0, 24) << "the barrel end lies 24 points from the turret's centre";
}

TEST(SpriteSheets, HoldEveryFrameTheGameNamesInsideTheirImage) {
    const Gathered& g = gathered();
    // Each frame is kept as x, y, width and height in sheet pixels.
    std::map<std::string, std::map<std::string, std::array<double, 4>>> sheets;  // plist -> frames
    std::set<std::string> plists;
    for (const std::string& n : g.files)
        if (endsWith(n, ".plist")) plists.insert(n);
    ASSERT_FALSE(plists.empty());
    // Matches text such as {{2,100},{48,52}} without spaces. A minus sign is accepted for the
    // position so that a negative one reaches the bounds check and is reported there.
    static const std::regex rect("\\{\\{(-?[0-9.]+),(-?[0-9.]+)\\},\\{([0-9.]+),([0-9.]+)\\}\\}");
    for (const std::string& plist : plists) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetRoot() / plist).string().c_str())) << plist;
        const pugi::xml_node top = doc.child("plist").child("dict");
        pugi::xml_node framesDict, meta;
        // In a plist dict a key and its value are neighbouring siblings, not parent and child, so
        // the value is found by stepping on from the key.
        for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
            if (std::string(k.text().get()) == "frames") framesDict = k.next_sibling("dict");
            if (std::string(k.text().get()) == "metadata") meta = k.next_sibling("dict");
        }
        ASSERT_TRUE(framesDict) << plist << " has no frames dict";
        // The image defaults to the plist's own name, with the six characters of ".plist" replaced
        // by ".png". A textureFileName in the metadata overrides it and is taken relative to the
        // plist's folder.
        std::string image = plist.substr(0, plist.size() - 6) + ".png";
        for (pugi::xml_node k = meta.child("key"); k; k = k.next_sibling("key"))
            if (std::string(k.text().get()) == "textureFileName")
                image = (fs::path(plist).parent_path() / k.next_sibling().text().get()).string();
        const Picture sheet = loadPicture(assetRoot() / image);
        ASSERT_TRUE(sheet.ok) << image;
        for (pugi::xml_node k = framesDict.child("key"); k; k = k.next_sibling("key")) {
            const pugi::xml_node d = k.next_sibling("dict");
            std::smatch m;
            std::string frame;
            for (pugi::xml_node f = d.child("key"); f; f = f.next_sibling("key"))
                if (std::string(f.text().get()) == "frame") frame = f.next_sibling("string").text().get();
            // A frame entry without a "frame" key leaves the string empty, which fails the match.
            // The match results point into that string, so it must stay unchanged until the
            // numbers are read.
            ASSERT_TRUE(std::regex_match(frame, m, rect)) << plist << ": " << k.text().get();
            const std::array<double, 4> r = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= sheet.w && r[1] + r[3] <= sheet.h)
                << plist << ": " << k.text().get() << " leaves the sheet";
            sheets[plist][k.text().get()] = r;
        }
    }
    // An empty sheet name means the code named a frame without its sheet; any sheet holding it
    // will do. Otherwise it has to be in the named one.
    for (const auto& [frame, sheet] : g.frames) {
        bool found = false;
        for (const auto& [plist, frames] : sheets)
            if ((sheet.empty() || sheet == plist) && frames.count(frame)) found = true;
        EXPECT_TRUE(found) << "frame " << frame << " missing from " << (sheet.empty() ? "every sheet" : sheet);
    }
    // Jets are hit by a circle of half their width: keep them jet-sized.
    for (const auto& [name, r] : sheets["SpriteSheet/enemySprite.plist"]) {
        // Widths of 40 to 72 mean hit circles with radii from 20 to 36 points.
        EXPECT_GE(r[2], 40) << name;
        EXPECT_LE(r[2], 72) << name;
    }
}

TEST_F(Audio, EffectsAreShortCleanPcmTheMixerLoads) {
    ASSERT_TRUE(ready_) << Mix_GetError();
    for (const std::string& n : gathered().files) {
        if (!endsWith(n, ".wav")) continue;
        // The header is read from the file itself because Mix_LoadWAV converts to the device's
        // format and would hide the original rate and sample size.
        const zvtest::WavFormat f = zvtest::readWavFormat(readFile(assetRoot() / n));
        ASSERT_TRUE(f.ok) << n;
        EXPECT_EQ(1, f.format) << n << ": not PCM";
        EXPECT_EQ(16, f.bits) << n;
        EXPECT_TRUE(f.rate == 22050 || f.rate == 44100) << n << ": " << f.rate;
        // Two bytes per 16-bit sample: 44100 data bytes at 22050 Hz mono make 1 second.
        const double seconds = double(f.dataBytes) / (f.rate * f.channels * 2);
        EXPECT_LT(seconds, 3.0) << n;
        Mix_Chunk* c = Mix_LoadWAV((assetRoot() / n).string().c_str());
        ASSERT_NE(nullptr, c) << n << ": " << Mix_GetError();
        const zvtest::Levels l = zvtest::measure(c, 0.005, rate_, channels_);
        EXPECT_LT(l.peak, 0.999) << n << " clips";
        EXPECT_GT(l.peak, 0.1) << n << " is nearly silent";
        Mix_FreeChunk(c);
    }
}

TEST_F(Audio, MusicLoopsAreLongUnclippedAndJoinWithoutSilence) {
    ASSERT_TRUE(ready_) << Mix_GetError();
    int loops = 0;
    for (const std::string& n : gathered().files) {
        if (!endsWith(n, ".mp3")) continue;
        ++loops;
        const std::string path = (assetRoot() / n).string();
        // Loaded as music first, to prove that the mixer accepts the file that way; the sample
        // data to measure comes from the second load as a chunk.
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(nullptr, music) << n << ": " << Mix_GetError();
        Mix_FreeMusic(music);
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());  // the whole loop, decoded
        ASSERT_NE(nullptr, c) << n << ": " << Mix_GetError();
        const zvtest::Levels l = zvtest::measure(c, 0.05, rate_, channels_);
        EXPECT_GE(l.seconds, 60.0) << n;
        EXPECT_LT(l.peak, 0.999) << n << " clips";
        // -40 dB: a decoder's leading silence or a tail that dies out would show as a gap.
        EXPECT_GT(l.headRms, 0.01) << n << ": silence at the start of the loop";
        EXPECT_GT(l.tailRms, 0.01) << n << ": silence at the end of the loop";
        // The end of the loop runs straight into its start, so the two silences add up: 4 ms and 5
        // ms pass the 10 ms limit, 6 ms and 6 ms do not.
        EXPECT_LT(l.leadingSilence + l.trailingSilence, 0.01) << n << ": a gap at the loop point";
        std::printf("%-24s %6.2f s  peak %.3f  rms first/last 50 ms %.3f / %.3f  gap %.1f ms\n", n.c_str(), l.seconds,
                    l.peak, l.headRms, l.tailRms, 1000 * (l.leadingSilence + l.trailingSilence));
        Mix_FreeChunk(c);
    }
    EXPECT_GT(loops, 0);
}

TEST(Fonts, EveryGameFontMapsToAFontThatRendersWhatTheGameWrites) {
    const Gathered& g = gathered();
    ASSERT_FALSE(g.fonts.empty());
    // The game opens fonts by their names through the file utilities' alias table.
    eng::FileUtils& files = eng::FileUtils::instance();
    // The root must be set before any font name is resolved below.
    files.setAssetRoot(assetRoot().string());
    // Printable ASCII, plus whatever else the game's string literals hold.
    std::set<Uint32> chars;
    for (Uint32 c = 0x20; c < 0x7f; ++c) chars.insert(c);
    for (const std::string& s : g.text) {
        // Decodes UTF-8 by hand. Single-byte characters are skipped: the printable ones are in the
        // set already, and control characters such as a line break need no glyph.
        for (size_t i = 0; i < s.size();) {
            const unsigned char b = s[i];
            int len = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
            if (len == 1) {
                ++i;
                continue;
            }
            // The mask keeps the lead byte's payload bits, and each following byte adds six more.
            // For E2 80 A6 the value goes from 2 to 0x80 to 0x2026, the ellipsis.
            Uint32 cp = b & (0x7f >> len);
            // The size check stops a sequence cut off at the end of the string from reading past
            // it.
            for (int k = 1; k < len && i + k < s.size(); ++k) cp = cp << 6 | (uint8_t(s[i + k]) & 0x3f);
            chars.insert(cp);
            i += len;
        }
    }
    ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
    for (const std::string& f : g.fonts) {
        const std::string file = files.fullPathForFilename(f);
        ASSERT_FALSE(file.empty()) << f << " resolves to no file (see fonts/aliases.txt)";
        TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
        ASSERT_NE(nullptr, font) << file << ": " << TTF_GetError();
        // A soft check, so one run lists all the characters a font lacks.
        for (Uint32 c : chars) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << f << " lacks U+" << std::hex << c;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}
