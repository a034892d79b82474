// Damaged or missing assets: the essential ones stop the start with one line naming the file,
// a decorative one is named once on stderr and the game goes on without it; a picture that
// declares a huge size is refused before decoding.
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/AssetCheck.h"
#include "app_env.h"
#include "battle/GameScene.h"
#include "engine/platform/AssetReport.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

// Builds small asset folders, breaks one thing in each, and checks what the game says about it.
// Damage to an essential asset must make the start check return false with a one-line problem.
// Other damage must let the check pass and show up only when the asset is used, as a line on
// stderr and an entry in the asset report. The helpers at the top write and spoil the files, the
// fixture makes the folders, and a table of cases drives the main test. The caches, the report and
// the model are shared, so they are emptied between cases.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the parent folders as needed and replaces an existing file. The temporary stream closes at
// the end of its statement, so the bytes are in the file before the caller goes on to read it.
void writeAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The checksum PNG uses for its chunks, worked out bit by bit without a table. The term 0u - (c &
// 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is applied only
// for set bits, without a branch.
uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A valid small PNG whose header is rewritten to declare w x h (with a correct checksum).
void writeDeclaredSize(const std::string& root, const std::string& name, uint32_t w, uint32_t h) {
    zvtest::writePicture(root, name, 4, 4);
    std::string png = readAll(root + "/" + name);
    // PNG numbers are stored with the highest byte first: 16384 is 0x4000 and becomes the bytes 00
    // 00 40 00.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    // The file starts with 8 bytes of signature, then 4 of chunk length and 4 of chunk type, which
    // puts the width at 8 + 4 + 4 = 16 and the height at 20.
    put(16, w);
    put(20, h);
    // Has to come after both sizes are in place, since the sum covers them. It belongs at 12 + 17
    // = 29, and with a wrong value the picture could be refused for its checksum instead of its
    // size.
    put(29, crc32(png.substr(12, 17)));  // "IHDR" and its 13 bytes
    writeAll(root + "/" + name, png);
}

// Keeps the first half of the file, so a picture still begins like a real one and breaks off
// later.
void truncate(const std::string& path) {
    const std::string bytes = readAll(path);
    writeAll(path, bytes.substr(0, bytes.size() / 2));
}

// The one mission here names a single map, "one", which is the script that prepareRoot writes as
// one.xml beside these settings.
const char kSettings[] =
    "<settings><miss_info><miss id=\"0\" enemy_bullet_speed=\"100\" enemy_jet_speed=\"40\" tile_map_speed=\"30\">"
    "<map m0=\"one\"/></miss></miss_info></settings>";
const char kScript[] = "<level><enemy_script><jet_att pos_y=\"900\" e_type=\"ET_JET_01\"/></enemy_script></level>";

// Keeps a complete asset folder that each case can damage freely. SetUp builds the folder but does
// not switch the game to it; a test does that itself with setAssetRoot.
class AssetDamageTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        prepareRoot();
    }
    // A fresh, complete asset folder of its own.
    void prepareRoot() {
        // The counter gives each call a new folder, assets1, assets2 and so on, so files removed
        // or spoiled in one case cannot affect the next.
        root_ = dataDir_ + "/assets" + std::to_string(++roots_);
        fs::create_directories(root_);
        zvtest::writePicture(root_, "Images/fighter.png", 64, 64);
        zvtest::writePicture(root_, "Images/fire.png", 32, 32);
        zvtest::writePicture(root_, "SpriteSheet/enemySprite.png", 64, 64);
        writeAll(root_ + "/SpriteSheet/enemySprite.plist", "<plist><dict><key>frames</key><dict/></dict></plist>");
        for (const char* d : {"easy", "normal", "hard", "infinity"}) {
            writeAll(root_ + "/Path/" + d + "/GameSettings.xml", kSettings);
            writeAll(root_ + "/Path/" + d + "/one.xml", kScript);
        }
        // This font is broken in every folder, which is why the font case below has no damage of
        // its own to do.
        writeAll(root_ + "/fonts/broken.ttf", "not a font at all");
        // A file is reported only once, so an old report would silence the next case. A texture
        // still in the cache would likewise be returned without its damaged file being read.
        eng::AssetReport::clear();
        eng::TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        eng::AssetReport::clear();
        GameStateTest::TearDown();
    }
    std::string root_;
    int roots_ = 0;
};

TEST_F(AssetDamageTest, EachKindOfDamageIsNamedAndOnlyEssentialOnesStopTheGame) {
    using Use = std::function<bool()>;  // uses the asset as the game would; true when it loaded
    const Use picture = [] { return eng::TextureCache::instance().addImage("Images/fire.png") != nullptr; };
    const Use sheet = [] {
        return eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/enemySprite.plist") > 0;
    };
    const Use font = [] {
        eng::Label* label = eng::Label::create("SCORE", "broken.ttf", 20);
        return label && label->getContentSize().width > 0;
    };
    // Plays on "easy" because the garbled settings and the truncated script are put in that
    // difficulty's folder.
    const Use battle = [] {
        DataModel::sharedDataModel()->setGameDifficulty("easy");
        return GameScene::sceneWithMission(1) != nullptr;
    };
    // One kind of damage and what must follow from it. When startsAnyway is false the start check
    // itself finds the damage, so there is no use to try and the file and reason are looked for in
    // its problem text; otherwise they are looked for on stderr.
    struct Case {
        const char* what;
        std::function<void(const std::string& root)> damage;
        const char* file;  // named in the message
        bool startsAnyway;
        Use use;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"no asset folder", [](const std::string& r) { fs::remove_all(r); }, "/assets", false, nullptr, "does not exist"},
        {"craft missing", [](const std::string& r) { fs::remove(r + "/Images/fighter.png"); }, "Images/fighter.png",
         false, nullptr, "lacks"},
        {"craft truncated", [](const std::string& r) { truncate(r + "/Images/fighter.png"); }, "Images/fighter.png",
         false, nullptr, "damaged"},
        {"craft declares 16384 x 16384", [](const std::string& r) { writeDeclaredSize(r, "Images/fighter.png", 16384, 16384); },
         "Images/fighter.png", false, nullptr, "over the limit"},
        {"mission settings missing", [](const std::string& r) { fs::remove(r + "/Path/hard/GameSettings.xml"); },
         "Path/hard/GameSettings.xml", false, nullptr, "lacks"},
        {"picture garbled", [](const std::string& r) { writeAll(r + "/Images/fire.png", "\x89PNG\r\n\x1a\ngarbage"); },
         "Images/fire.png", true, picture, "damaged"},
        {"picture declares 16384 x 16384", [](const std::string& r) { writeDeclaredSize(r, "Images/fire.png", 16384, 16384); },
         "Images/fire.png", true, picture, "over the limit"},
        {"picture missing", [](const std::string& r) { fs::remove(r + "/Images/fire.png"); }, "Images/fire.png", true,
         picture, "missing"},
        {"sprite-sheet list garbled", [](const std::string& r) { writeAll(r + "/SpriteSheet/enemySprite.plist", "<plist><di"); },
         "SpriteSheet/enemySprite.plist", true, sheet, "damaged"},
        {"font garbled", [](const std::string&) {}, "broken.ttf", true, font, "not a readable font"},
        {"mission settings garbled", [](const std::string& r) { writeAll(r + "/Path/easy/GameSettings.xml", "<settings><miss"); },
         "Path/easy/GameSettings.xml", true, battle, "no block"},
        {"level script truncated", [](const std::string& r) { writeAll(r + "/Path/easy/one.xml", "<level><enemy_scr"); },
         "Path/easy/one.xml", true, battle, "without entries"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepareRoot();
        // The folder is damaged before the game is pointed at it, so nothing can be read from it
        // while it is still whole.
        c.damage(root_);
        eng::FileUtils::instance().setAssetRoot(root_);
        std::string problem;
        // Capturing starts before the check and ends after the last use, so the text holds
        // whatever either of them says.
        testing::internal::CaptureStderr();
        const bool starts = AssetCheck::essentialAssetsPresent(problem);
        const bool loaded = c.use ? c.use() : false;
        if (c.use) c.use();  // a second use says nothing more
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(starts, c.startsAnyway) << problem;
        if (!c.startsAnyway) {
            EXPECT_NE(problem.find(c.file), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
            // The problem is meant to be shown as a single line, so it must not contain a line
            // break.
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(eng::AssetReport::wasReported(c.file)) << said;
            EXPECT_NE(said.find(c.file), std::string::npos) << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        }
        // Labels and scenes made by the use are released before the sprite frames and the model
        // they may refer to are cleared. Purging the model also undoes the difficulty the battle
        // cases set.
        eng::AutoreleasePool::current().drain();
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        DataModel::purgeSharedDataModel();
    }
}

// The counterpart to the damaged folders: the check must not refuse the assets the game really
// runs with. If it does, the problem text is printed with the failure.
TEST_F(AssetDamageTest, TheGamesOwnAssetsPassTheCheck) {
    eng::FileUtils::instance().setAssetRoot(ZV_DEFAULT_ASSET_ROOT);
    std::string problem;
    EXPECT_TRUE(AssetCheck::essentialAssetsPresent(problem)) << problem;
}

}  // namespace
