/*
 * Takes the shared KeyValueStore through real files: values are set, flushed, dropped from memory
 * and reloaded, and then both the values and the folder's contents are compared. The file is text
 * with a header line, one line of tab-separated key, type and value for each entry, and a footer
 * holding the entry count. A file that fails these rules is rejected whole and renamed with a .bad
 * suffix, after which the store carries on empty. The fixtures give the store a new folder for
 * each test and clear its memory afterwards, because the instance outlives them. Reload discards
 * unsaved values, so a flush has to come first where they matter.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/KeyValueStore.h"

using eng::KeyValueStore;

namespace {

// A file that cannot be opened reads as an empty string, just like an empty file; use exists() to
// tell them apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The name itself, even a link that leads nowhere.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zv-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        store().setDirectory(dir_);
    }
    void TearDown() override {
        // The store survives the test, so its values are dropped here or the next test would start
        // with them.
        store().clearInMemory();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    KeyValueStore& store() { return KeyValueStore::instance(); }
    std::string path() const { return dir_ + "/" + KeyValueStore::fileName(); }
    // Files in the folder other than the settings file itself.
    std::string strayFiles() const {
        std::string list;
        // The -A option lists hidden names too, so a temporary file starting with a dot would also
        // be noticed.
        FILE* p = ::popen(("ls -A '" + dir_ + "'").c_str(), "r");
        char line[256];
        while (p && std::fgets(line, sizeof line, p)) {
            std::string name(line);
            // fgets keeps the newline, which would make the comparison with the settings file name
            // fail.
            name.pop_back();
            if (name != KeyValueStore::fileName()) list += name + " ";
        }
        if (p) ::pclose(p);
        return list;
    }
    void fillSample() {
        store().setIntegerForKey("easyHighScores1", 123456);
        // The smallest int is written as a subtraction because 2147483648 does not fit in an int
        // before the minus is applied.
        store().setIntegerForKey("negative", -2147483647 - 1);
        store().setFloatForKey("musicVolume", 0.7f);
        // Needs more than fixed six-decimal output, which would store 1.0e-7 as 0.000000 and lose
        // it.
        store().setFloatForKey("tiny", 1.0e-7f);
        store().setBoolForKey("controlByMotion", true);
        store().setBoolForKey("off", false);
        // The key holds the field separator and the value holds a line break, a backslash and
        // control characters, so the round trip works only if both are escaped.
        store().setStringForKey("weird key\twith\ttabs", "line1\nline2\\end\r\x01\x7f");
        store().setStringForKey("empty", "");
        store().setStringForKey("utf8", "\xc3\xa9t\xc3\xa9");
    }

    std::string dir_;
};

TEST_F(SettingsStore, ValuesSurviveFlushAndReload) {
    fillSample();
    ASSERT_TRUE(store().flush());
    // Emptying memory first proves that the values checked below come from the file.
    store().clearInMemory();
    EXPECT_FALSE(store().hasKey("musicVolume"));
    store().reload();

    EXPECT_EQ(store().getIntegerForKey("easyHighScores1"), 123456);
    EXPECT_EQ(store().getIntegerForKey("negative"), -2147483647 - 1);
    // Exact comparison is intended: the text form must carry enough digits to give back the same
    // float.
    EXPECT_EQ(store().getFloatForKey("musicVolume"), 0.7f);
    EXPECT_EQ(store().getFloatForKey("tiny"), 1.0e-7f);
    EXPECT_TRUE(store().getBoolForKey("controlByMotion"));
    // The default is the opposite of the stored value, so a lost key would show. The "x" default
    // does the same for the stored empty string below.
    EXPECT_FALSE(store().getBoolForKey("off", true));
    EXPECT_EQ(store().getStringForKey("weird key\twith\ttabs"), "line1\nline2\\end\r\x01\x7f");
    EXPECT_TRUE(store().hasKey("empty"));
    EXPECT_EQ(store().getStringForKey("empty", "x"), "");
    EXPECT_EQ(store().getStringForKey("utf8"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(strayFiles(), "") << "no temporary file may be left behind";

    // Overwriting a key changes its type and value on the next round trip.
    store().setStringForKey("easyHighScores1", "abc");
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getStringForKey("easyHighScores1"), "abc");
    // The text "abc" has no integer reading, so the caller's default of 9 comes back rather than 0
    // or the old 123456.
    EXPECT_EQ(store().getIntegerForKey("easyHighScores1", 9), 9);
}

TEST_F(SettingsStore, MissingFileAndFolderGiveDefaults) {
    // Three levels are missing, so creating just the last folder would not be enough for the flush
    // below.
    store().setDirectory(dir_ + "/not/yet/there");
    EXPECT_EQ(store().getIntegerForKey("a", 5), 5);
    EXPECT_EQ(store().getFloatForKey("b", 0.5f), 0.5f);
    EXPECT_TRUE(store().getBoolForKey("c", true));
    EXPECT_EQ(store().getStringForKey("d", "dflt"), "dflt");
    // The first flush creates the folders.
    store().setIntegerForKey("a", 1);
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(exists(dir_ + "/not/yet/there/" + KeyValueStore::fileName()));
}

TEST_F(SettingsStore, BadFilesGiveDefaultsAndAreKeptAside) {
    fillSample();
    ASSERT_TRUE(store().flush());
    const std::string good = readFile(path());
    struct Case {
        const char* name;
        std::string content;
    };
    // Each case breaks one rule. The sample has nine entries, so "end 99" contradicts the count,
    // and the file without its footer is still valid line by line. The binary content passes its
    // length, 18, because it contains NUL bytes that would otherwise end it early.
    const Case cases[] = {
        {"empty", ""},
        {"truncated mid-line", good.substr(0, good.size() / 2)},
        {"footer cut off", good.substr(0, good.rfind("end "))},
        {"count disagrees", good.substr(0, good.rfind("end ")) + "end 99\n"},
        {"garbage text", "hello world\nthis is not a settings file\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"unknown type", "zorvanth-settings 1\nk\tq\t1\nend 1\n"},
        {"integer not a number", "zorvanth-settings 1\nk\ti\t12x\nend 1\n"},
        {"integer overflows", "zorvanth-settings 1\nk\ti\t99999999999\nend 1\n"},
        {"bad escape", "zorvanth-settings 1\nk\ts\ta\\q\nend 1\n"},
        {"lines after footer", good + "k\ts\tv\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's .bad file; otherwise this one would be kept under the next
        // free name and the check on ".bad" would read old content.
        std::system(("rm -f '" + dir_ + "'/*").c_str());
        writeFile(path(), c.content);
        // Exists only in memory: reload must drop it even when the file it reads is rejected.
        store().setIntegerForKey("stale", 1);
        store().reload();
        EXPECT_FALSE(store().hasKey("stale"));
        // Nothing is salvaged from a bad file. In the "lines after footer" case the sample lines
        // are all intact, yet none of their keys may appear.
        EXPECT_FALSE(store().hasKey("easyHighScores1"));
        EXPECT_EQ(store().getIntegerForKey("easyHighScores1", 7), 7);
        EXPECT_FALSE(exists(path()));
        // The copy keeps the damaged bytes exactly, so the player's data can still be looked at.
        EXPECT_EQ(readFile(path() + ".bad"), c.content);
        // The store goes on working.
        store().setIntegerForKey("after", 3);
        EXPECT_TRUE(store().flush());
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("after"), 3);
        store().clearInMemory();
    }
}

// A well-formed file may still hold a number under another type than the one read back.
TEST_F(SettingsStore, IntegersReadFromOtherTypesSaturate) {
    // Out-of-range numbers clamp to the nearest int: 1e30 gives 2147483647 and -1e30 the minimum.
    // NaN has no nearest value and gives the default, 2.75 is cut to 2, and true counts as 1. The
    // digits 99999999999 are fine as text and clamp on reading, whereas under type i they make the
    // whole file bad.
    writeFile(path(),
              "zorvanth-settings 1\n"
              "huge\tf\t1e30\nlow\tf\t-1e30\nnan\tf\tnan\nwide\ts\t99999999999\n"
              "frac\tf\t2.75\nyes\tb\ttrue\n"
              "end 6\n");
    store().reload();
    // Stops here if the file was rejected as a whole, since the conversions below would then only
    // be testing defaults.
    ASSERT_TRUE(store().hasKey("huge"));
    EXPECT_EQ(store().getIntegerForKey("huge"), 2147483647);
    EXPECT_EQ(store().getIntegerForKey("low"), -2147483647 - 1);
    EXPECT_EQ(store().getIntegerForKey("nan", 4), 4);
    EXPECT_EQ(store().getIntegerForKey("wide"), 2147483647);
    EXPECT_EQ(store().getIntegerForKey("frac"), 2);
    EXPECT_EQ(store().getIntegerForKey("yes"), 1);
}

// The name ".bad" is already taken by the first file, so the second gets a number instead of
// replacing it.
TEST_F(SettingsStore, SecondBadFileDoesNotReplaceTheFirst) {
    writeFile(path(), "first bad");
    store().reload();
    writeFile(path(), "second bad");
    store().reload();
    EXPECT_EQ(readFile(path() + ".bad"), "first bad");
    EXPECT_EQ(readFile(path() + ".bad1"), "second bad");
}

TEST_F(SettingsStore, FailedWriteLeavesTheOldFileIntact) {
    store().setStringForKey("checkpoint", "mission 3");
    ASSERT_TRUE(store().flush());
    const std::string before = readFile(path());

    // A file-size limit makes the write fail half-way, as a full disk would.
    store().setStringForKey("big", std::string(size_t{64} * 1024, 'x'));
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered. An unprivileged process cannot raise a lowered hard limit
    // again, so touching that would last for the rest of the run.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process; while it is ignored, the write returns an error that
    // flush can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, so that no test output is
    // written under it.
    bool flushed = store().flush();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(strayFiles(), "");
    // The big value is still in memory after the failed flush; reload replaces it with what the
    // old file holds.
    store().reload();
    EXPECT_EQ(store().getStringForKey("checkpoint"), "mission 3");
    EXPECT_FALSE(store().hasKey("big"));
}

TEST_F(SettingsStore, FlushFailsWhenTheFolderCannotExist) {
    // A regular file stands where a parent folder is needed, so creating the folder fails even for
    // a privileged user, which a permission bit would not ensure.
    writeFile(dir_ + "/plainfile", "x");
    store().setDirectory(dir_ + "/plainfile/sub");
    store().setIntegerForKey("a", 1);
    EXPECT_FALSE(store().flush());
}

// The browser copies the folder to persistent storage from the listener: it must see the
// complete new file and no temporary one, and hear nothing of a write that failed.
TEST_F(SettingsStore, FlushListenerSeesOnlyCompleteWrites) {
    int calls = 0;
    std::string seen, stray;
    store().setFlushListener([&] {
        ++calls;
        // Read inside the callback, because the state at the moment of the call is what counts;
        // after flush returns it would be too late to catch a temporary file.
        seen = readFile(path());
        stray = strayFiles();
    });
    store().setStringForKey("checkpoint", "mission 4");
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(seen.find("mission 4"), std::string::npos);
    EXPECT_EQ(stray, "");

    writeFile(dir_ + "/plainfile", "x");
    store().setDirectory(dir_ + "/plainfile/sub");
    store().setIntegerForKey("a", 1);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(calls, 1);
    // The listener refers to this test's local variables and the store outlives them, so it has to
    // be removed before returning.
    store().setFlushListener(nullptr);
}

TEST(SettingsFolder, ChosenFromTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first variable wins and is used as it stands, while the second gets an application
    // folder appended. An empty value counts as unset, and a relative second value is passed over
    // in favour of the home folder.
    const Case cases[] = {
        {"/d/override", "/x", "/h", "/d/override"},
        {nullptr, "/x/data", "/h", "/x/data/zorvanth"},
        {"", "/x/data", "/h", "/x/data/zorvanth"},
        {nullptr, "relative", "/home/p", "/home/p/.local/share/zorvanth"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/zorvanth"},
    };
    auto set = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    const char* names[] = {"ZORVANTH_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        // The value is copied into a string because later setenv calls may invalidate the pointer
        // from getenv. The had flag separates a variable that was unset from one that was empty,
        // so that each is restored as it was.
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    for (const Case& c : cases) {
        set("ZORVANTH_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(KeyValueStore::defaultDirectory(), c.expected);
    }
    for (int i = 0; i < 3; ++i) set(names[i], had[i] ? saved[i].c_str() : nullptr);
}

}  // namespace

namespace {

// Opening a FIFO for reading can wait forever for a writer. The alarm ends the whole process after
// 20 seconds in that case, and TearDown cancels it so that it cannot strike a later test.
class SettingsStoreFiles : public SettingsStore {
protected:
    // Stops a test that blocks instead of hanging the suite.
    void SetUp() override {
        SettingsStore::SetUp();
        ::alarm(20);
    }
    void TearDown() override {
        ::alarm(0);
        SettingsStore::TearDown();
    }
};

}  // namespace

TEST_F(SettingsStoreFiles, OnlyARegularFileOfBoundedSizeIsRead) {
    const std::string valid = "zorvanth-settings 1\nk\ti\t1\nend 1\n";
    std::string huge = "zorvanth-settings 1\n";
    // The size is tested before each line is added, so the text ends at most one line beyond the
    // limit.
    for (int i = 0; huge.size() <= static_cast<size_t>(KeyValueStore::kMaxFileBytes); ++i)
        huge += "key" + std::to_string(i) + "\ts\t" + std::string(100, 'v') + "\n";
    // clang-format off
    struct Case { const char* name; void (*make)(const std::string& path, const std::string& huge); };
    // The lambdas capture nothing and so convert to plain function pointers. They return void
    // because ASSERT_EQ leaves the function with a bare return.
    const Case cases[] = {
        {"fifo", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }},
        {"over the size limit", [](const std::string& p, const std::string& h) { writeFile(p, h); }},
        // Cannot be opened at all: kept aside too, so the next save cannot replace it unread.
        {"link to itself", [](const std::string& p, const std::string&) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recursive, since the folder case leaves a directory behind under the .bad name.
        std::system(("rm -rf '" + dir_ + "'/*").c_str());
        c.make(path(), huge);
        store().setIntegerForKey("stale", 1);
        store().reload();  // returns at once, whatever the file is
        EXPECT_FALSE(store().hasKey("stale"));
        // exists() looks at the name without following links, so the self-referring link would
        // count as present if it had stayed.
        EXPECT_FALSE(exists(path()));
        EXPECT_TRUE(exists(path() + ".bad")) << "kept aside, not lost";
        store().setIntegerForKey("after", 2);
        EXPECT_TRUE(store().flush());
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("after"), 2);
        store().clearInMemory();
    }
    writeFile(path(), valid);  // a regular file under the limit still reads
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("k"), 1);
}

TEST_F(SettingsStoreFiles, TemporariesOfAnInterruptedSaveAreRemovedAtStart) {
    // The suffix has six characters, the shape mkstemp produces. The one below has a single
    // character, does not match and must survive the cleanup.
    writeFile(path() + ".tmp-Ab12Cd", "half a save");
    writeFile(path() + ".tmp-x", "not one of ours");
    writeFile(dir_ + "/notes.txt", "the player's own");
    store().reload();
    EXPECT_FALSE(exists(path() + ".tmp-Ab12Cd"));
    EXPECT_TRUE(exists(path() + ".tmp-x"));
    EXPECT_TRUE(exists(dir_ + "/notes.txt"));
}

TEST_F(SettingsStoreFiles, KeptAsideCopiesNeverOverwriteAndTheNewestFewStay) {
    writeFile(path() + ".bad", "copy 0");
    // Together with the plain ".bad" this fills one hundred names, so the new copy has to go to
    // number 100 rather than reuse one.
    for (int i = 1; i <= 99; ++i) writeFile(path() + ".bad" + std::to_string(i), "copy " + std::to_string(i));
    writeFile(path(), "new damage");
    store().reload();
    EXPECT_EQ(readFile(path() + ".bad99"), "copy 99");
    EXPECT_EQ(readFile(path() + ".bad100"), "new damage");
    int left = 0;
    // Index 0 stands for the name without a number. The survivors are 96 to 100, five copies, and
    // they must be ordered by number: compared as text, "bad100" would sort before "bad99" and the
    // newest would be deleted.
    for (int i = 0; i <= 100; ++i) left += exists(path() + ".bad" + (i ? std::to_string(i) : ""));
    EXPECT_EQ(left, KeyValueStore::kKeptAsideCopies);
    EXPECT_TRUE(exists(path() + ".bad96"));
    EXPECT_FALSE(exists(path() + ".bad95"));
}

TEST_F(SettingsStoreFiles, FileSizeLimitIsAnOrdinaryFailedSaveThatTheNextSaveRetries) {
    KeyValueStore& s = store();  // the store sets SIGXFSZ aside itself
    struct sigaction now {};
    // Only queries the current action, as the null argument changes nothing. This test never
    // ignores the signal by itself, so the expected SIG_IGN has to come from the store.
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);

    s.setStringForKey("big", std::string(size_t{64} * 1024, 'x'));
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    const bool flushed = s.flush();
    const std::string said = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(flushed);
    EXPECT_TRUE(s.lastFlushFailed());
    EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;
    // One line break means one message for the failed save, not one for each step that failed.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(strayFiles(), "");

    // No value is set in between: a failed flush must leave the values pending, or this call would
    // have nothing to write and the reload below would lose them.
    EXPECT_TRUE(s.flush()) << "the values waited in memory";
    EXPECT_FALSE(s.lastFlushFailed());
    s.reload();
    EXPECT_EQ(s.getStringForKey("big").size(), 64u * 1024);
}
