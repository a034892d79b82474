#pragma once
// Persistent settings: int, float, bool and string values by key, in one file written atomically
// (temporary file, fsync, rename). A missing file yields an empty store; a corrupt, unreadable,
// oversized or non-regular one is moved aside (".bad", ".bad1", ...; the newest few are kept)
// and never crashes or blocks the game. A failed save says why on stderr and leaves the old file.
#include <functional>
#include <map>
#include <string>

namespace eng {

class KeyValueStore {
public:
    static KeyValueStore& instance();

    // Folder of the settings file: ZORVANTH_DATA_DIR, else $XDG_DATA_HOME/zorvanth,
    // else ~/.local/share/zorvanth. Changing it reloads the store.
    void setDirectory(const std::string& dir);
    const std::string& getDirectory() const { return dir_; }
    std::string getFilePath() const;

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    // Writes the store to disk atomically. Returns false when the write failed (the old file stays,
    // the values stay in memory, so the next flush tries again).
    bool flush();
    // Called after every successful flush: a host whose folder lives in memory (the browser's)
    // copies it to persistent storage from here. Must not flush again.
    void setFlushListener(std::function<void()> listener) { flushListener_ = std::move(listener); }
    // True from a failed flush until the next one that succeeds.
    bool lastFlushFailed() const { return lastFlushFailed_; }
    // Stores larger than this are not read (treated as bad and moved aside).
    static constexpr long kMaxFileBytes = 1024 * 1024;
    // How many moved-aside copies are kept; older ones are removed.
    static constexpr int kKeptAsideCopies = 5;
    // Re-reads the file (tests; changing the directory).
    void reload();
    // Forgets every value in memory (tests).
    void clearInMemory();

    // The folder chosen from the environment, by the rule above.
    static std::string defaultDirectory();
    // Name of the settings file inside the directory.
    static const char* fileName() { return "settings.txt"; }

private:
    KeyValueStore();
    // One stored value: its type letter ('i', 'f', 'b', 's') and its text.
    struct Entry {
        char type = 's';
        std::string text;
    };
    bool parse(const std::string& content);
    bool writeFile(const std::string& content);
    void moveBadFileAside(const std::string& path);
    void removeStaleTemporaries() const;

    std::string dir_;
    bool lastFlushFailed_ = false;
    std::map<std::string, Entry> values_;
    std::function<void()> flushListener_;
};

}  // namespace eng
