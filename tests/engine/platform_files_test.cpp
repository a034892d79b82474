/*
 * Runs asset lookup against real files in a temporary directory: names are first judged as plain
 * strings, then resolved through FileUtils directly, through hand-made aliases and through an
 * alias table stored with the assets. FileUtils is one shared instance, so the fixture saves its
 * asset root, points it at the temporary one and puts the old one back afterwards. A refused name
 * comes back as an empty path, and where the other queries are tried they report no file and no
 * data. Tests that use a table write it first and then set the root again, even when the path is
 * unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

using eng::FileUtils;

namespace {

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// An asset root with a few files, and a secret file beside it that must stay out of reach.
class AssetRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zv-assets-XXXXXX";
        // mkdtemp replaces the X characters inside the array itself, so tmpl must be writable and
        // base_ may only be copied from it after the call.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        root_ = base_ + "/assets";
        ::mkdir(root_.c_str(), 0755);
        ::mkdir((root_ + "/Images").c_str(), 0755);
        ::mkdir((root_ + "/fonts").c_str(), 0755);
        writeFile(root_ + "/Images/ship.png", "ship");
        writeFile(root_ + "/fonts/Title-Bold.ttf", "font");
        writeFile(base_ + "/secret.txt", "secret");
        // Saved before the next line overwrites it; TearDown has no other way to know the earlier
        // root.
        savedRoot_ = files().getAssetRoot();
        // Passed with a trailing slash on purpose: getAssetRoot is later expected to give root_
        // without it.
        files().setAssetRoot(root_ + "/");
    }
    void TearDown() override {
        // Hand aliases outlive a change of root, so restoring the root alone would leave them for
        // later tests.
        for (const std::string& name : handAliases_) files().removeAlias(name);
        files().setAssetRoot(savedRoot_);
        std::system(("rm -rf '" + base_ + "'").c_str());
    }
    FileUtils& files() { return FileUtils::instance(); }
    // Hand aliases live in the shared FileUtils, so each test takes its own back.
    void alias(const std::string& name, const std::string& target) {
        files().addAlias(name, target);
        handAliases_.push_back(name);
    }

    std::string base_, root_, savedRoot_;
    std::vector<std::string> handAliases_;
};

// Two dots count only as a whole path component: "a..b/c.." passes, but
// "Images/../Images/ship.png" is refused although it would end up under the root again.
TEST(ResourceNames, OnlyRelativeNamesThatStayUnderTheRootAreSafe) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The lengths keep the embedded NUL in the string: 15 characters, the NUL and ".txt" make 20.
    // Without the length the literal would end at the NUL and turn into the accepted
    // "Images/ship.png".
    const Case cases[] = {
        {"Images/ship.png", true},
        {"Path/easy/GameSettings.xml", true},
        {"./Images/ship.png", true},
        {"...", true},
        {"a..b/c..", true},
        {"", false},
        {"..", false},
        {"../secret.txt", false},
        {"Images/../../secret.txt", false},
        {"Images/..", false},
        {"Images/../Images/ship.png", false},
        {"/etc/passwd", false},
        {"//etc/passwd", false},
        {std::string("Images/ship.png\0.txt", 20), false},
        {std::string("\0", 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.safe) << '"' << c.name << '"';
}

// The three queries have to agree on each refused name. The path root_ + "/../secret.txt" begins
// with the root's own text, so comparing prefixes alone would let it out. The 16-byte name ends in
// a NUL, where C file calls would stop and find the real file.
TEST_F(AssetRoot, ResolvesExistingFilesUnderTheRootOnly) {
    EXPECT_EQ(files().getAssetRoot(), root_);
    EXPECT_EQ(files().fullPathForFilename("Images/ship.png"), root_ + "/Images/ship.png");
    EXPECT_EQ(files().getStringFromFile("Images/ship.png"), "ship");

    // clang-format off
    const std::string refused[] = {
        "Images/missing.png", "Images", "../secret.txt", "Images/../../secret.txt",
        base_ + "/secret.txt", root_ + "/../secret.txt", "/etc/passwd",
        std::string("Images/ship.png\0", 16), "",
    };
    // clang-format on
    for (const std::string& name : refused) {
        EXPECT_EQ(files().fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files().isFileExist(name)) << name;
        EXPECT_TRUE(files().getFileData(name).empty()) << name;
    }
}

// An absolute path is accepted if it lies under the root, so callers can keep a resolved path and
// pass it in again.
TEST_F(AssetRoot, AFullPathItReturnedIsAcceptedAgain) {
    std::string full = files().fullPathForFilename("Images/ship.png");
    EXPECT_EQ(files().fullPathForFilename(full), full);
    EXPECT_EQ(files().getStringFromFile(full), "ship");
}

TEST_F(AssetRoot, ReadsLargeBinaryFilesWhole) {
    std::string blob(100000, '\0');
    // Seven is odd, so i * 7 runs through all 256 byte values, NUL and line ends included; a read
    // that stops at or converts one of them fails the comparison.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 7);
    writeFile(root_ + "/Images/blob.bin", blob);
    std::vector<char> data = files().getFileData("Images/blob.bin");
    ASSERT_EQ(data.size(), blob.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), blob.begin()));
}

// The alias target is checked, not just the name: "Sneaky.ttf" is harmless by itself, but what it
// maps to climbs out of the root.
TEST_F(AssetRoot, AliasesMapLogicalNamesAndStayConfined) {
    alias("Title-Black.ttf", "fonts/Title-Bold.ttf");
    alias("Sneaky.ttf", "../secret.txt");
    EXPECT_EQ(files().fullPathForFilename("Title-Black.ttf"), root_ + "/fonts/Title-Bold.ttf");
    EXPECT_EQ(files().getStringFromFile("Title-Black.ttf"), "font");
    EXPECT_EQ(files().fullPathForFilename("Sneaky.ttf"), "");
    // Re-pointing an alias replaces it.
    alias("Title-Black.ttf", "Images/ship.png");
    EXPECT_EQ(files().getStringFromFile("Title-Black.ttf"), "ship");
}

TEST_F(AssetRoot, ReadsTheAliasTableShippedWithTheAssets) {
    // Each line tries one rule of the table: # opens a comment at the start or after an entry,
    // spaces and tabs separate, and a carriage return is dropped. Of two entries for one name the
    // first wins, the reverse of addAlias. A name without a target is ignored.
    writeFile(root_ + "/" + FileUtils::aliasFileName(),
              "# font names the game uses\n\n"
              "Round-Bold.ttf \t fonts/Title-Bold.ttf   # comment\r\n"
              "Round-Bold.ttf Images/ship.png\n"
              "Escape.ttf ../secret.txt\n"
              "lonely-name\n");
    files().setAssetRoot(root_);
    EXPECT_EQ(files().getStringFromFile("Round-Bold.ttf"), "font");
    EXPECT_EQ(files().fullPathForFilename("Escape.ttf"), "");
    EXPECT_EQ(files().fullPathForFilename("lonely-name"), "");
}

TEST_F(AssetRoot, HandAliasesWinOverTheTableAndTheTableGoesWithItsRoot) {
    writeFile(root_ + "/" + FileUtils::aliasFileName(), "Round-Bold.ttf fonts/Title-Bold.ttf\n");
    files().setAssetRoot(root_);
    alias("Round-Bold.ttf", "Images/ship.png");
    EXPECT_EQ(files().getStringFromFile("Round-Bold.ttf"), "ship");
    // Removing the hand alias uncovers the table's entry for the same name instead of deleting the
    // name.
    files().removeAlias("Round-Bold.ttf");
    EXPECT_EQ(files().getStringFromFile("Round-Bold.ttf"), "font");

    // Another root without a table: the first root's names do not follow it, hand ones do.
    const std::string other = base_ + "/other";
    ::mkdir(other.c_str(), 0755);
    ::mkdir((other + "/fonts").c_str(), 0755);
    // Same relative path, different content: reading "other font" shows that a hand alias is
    // resolved against the current root, not the one in use when it was added.
    writeFile(other + "/fonts/Title-Bold.ttf", "other font");
    alias("Hand.ttf", "fonts/Title-Bold.ttf");
    files().setAssetRoot(other);
    EXPECT_EQ(files().fullPathForFilename("Round-Bold.ttf"), "");
    EXPECT_EQ(files().getStringFromFile("Hand.ttf"), "other font");
}

}  // namespace
