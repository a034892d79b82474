/*
 * Holds typed settings in memory and saves them as one text file. Setters change only the map;
 * flush writes all of it to a temporary file, syncs that and renames it over the old one, so a
 * reader finds either the old content or the new. reload reads the file back, checks its lines and
 * the count in the footer, and takes the content whole or not at all. A file it cannot use is
 * renamed to a ".bad" name where possible, so that the next save does not replace it, and the
 * store goes on empty.
 */
#include "engine/platform/KeyValueStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// parse wants the first line to equal this exactly, so with another text here existing files would
// count as damaged and be moved aside.
const char kHeader[] = "zorvanth-settings 1";
const char kTempInfix[] = ".tmp-";
const char kBadInfix[] = ".bad";

}  // namespace

// The first usable variable wins. A relative XDG_DATA_HOME is passed over, and with none of the
// three set the folder is relative to the working directory.
std::string KeyValueStore::defaultDirectory() {
    const char* env = std::getenv("ZORVANTH_DATA_DIR");
    if (env && *env) return env;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/zorvanth";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/zorvanth";
    return ".zorvanth";
}

namespace {

// Keys and values go on one line: backslash, control bytes and tabs are written as escapes.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 text, are copied as
    // they are; as negative chars they would pass for control bytes.
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                // Four characters and the terminator: byte 0x01 becomes \x01.
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes escape and is strict about it: a raw control byte, an unknown escape or one cut short
// fails the text. As a raw tab fails too, a line with a fourth field is refused. On false, `out`
// may hold the part decoded so far.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // Both digits must lie inside the text: with \x4 at its end, i + 2 equals the size and
            // the text is refused.
            if (i + 2 >= text.size()) return false;
            int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

bool parseLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool parseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // The whole text must be used: "1.5x" fails. Overflow is not an error here, and "inf" and
    // "nan" parse, so such values written by setFloatForKey can be read back.
    return end && *end == '\0';
}

bool validValue(char type, const std::string& text) {
    long l;
    float f;
    switch (type) {
    // The bounds are spelled out because long may be wider than int.
    case 'i': return parseLong(text, l) && l >= -2147483648L && l <= 2147483647L;
    case 'f': return parseFloat(text, f);
    case 'b': return text == "true" || text == "false";
    case 's': return true;
    default: return false;
    }
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so the next round goes on from `done`; a call
        // interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // For "/a/b" this makes "/a", then "/a/b". The search starts one past the last slash, so a
        // leading slash does not produce an empty first name.
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST above is also what a plain file of that name gives, so the end result is checked to
    // be a folder.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

KeyValueStore::KeyValueStore() : dir_(defaultDirectory()) {
    // A file-size limit is then an ordinary write error, not the end of the game.
    ::signal(SIGXFSZ, SIG_IGN);
    reload();
}

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::setDirectory(const std::string& dir) {
    dir_ = dir;
    // This empties the map first: changes not flushed before the switch are lost, and nothing is
    // written to the old folder.
    reload();
}

std::string KeyValueStore::getFilePath() const { return dir_ + "/" + fileName(); }

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Values written under another type are converted, saturating at the int range (a float
    // beyond it, or NaN, has no int value).
    long l;
    if (parseLong(it->second.text, l)) return static_cast<int>(std::clamp(l, long{INT_MIN}, long{INT_MAX}));
    float f;
    // Reached when the text is not a whole number that fits a long: "3.7" comes out as 3, cut
    // toward zero.
    if (parseFloat(it->second.text, f)) {
        if (std::isnan(f)) return defaultValue;
        // INT_MAX has no exact float, so the test is against 2147483648, the next one up.
        // Converting a float outside the int range would be undefined behaviour.
        if (f >= 2147483648.0f) return INT_MAX;
        if (f <= -2147483648.0f) return INT_MIN;
        return static_cast<int>(f);
    }
    if (it->second.type == 'b') return it->second.text == "true" ? 1 : 0;
    return defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    float f;
    if (parseFloat(it->second.text, f)) return f;
    if (it->second.type == 'b') return it->second.text == "true" ? 1.0f : 0.0f;
    return defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string& t = it->second.text;
    // The text decides and not the stored type: a string "true" reads as true, "0" as false and
    // "2.5" as true.
    if (t == "true") return true;
    if (t == "false") return false;
    float f;
    if (parseFloat(t, f)) return f != 0;
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.text;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    values_[key] = Entry{'i', std::to_string(value)};
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    char buf[32];
    // Nine significant digits are enough to get the same float back: 0.1f is written as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    values_[key] = Entry{'f', buf};
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    values_[key] = Entry{'b', value ? "true" : "false"};
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = Entry{'s', value};
}

bool KeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::clearInMemory() { values_.clear(); }

// Saves the whole map, changed or not. A failure leaves the values in memory, so calling again is
// a full retry.
bool KeyValueStore::flush() {
    // Header, one "key<TAB>type<TAB>value" line per entry, and a footer with the count, so a
    // truncated file is recognised on reading.
    std::string content = std::string(kHeader) + "\n";
    for (const auto& kv : values_) {
        content += escape(kv.first);
        content += '\t';
        content += kv.second.type;
        content += '\t';
        content += escape(kv.second.text);
        content += '\n';
    }
    content += "end " + std::to_string(values_.size()) + "\n";

    const bool ok = writeFile(content);
    lastFlushFailed_ = !ok;
    // Called for successful saves only, and after lastFlushFailed_ has its new value.
    if (ok && flushListener_) flushListener_();
    return ok;
}

bool KeyValueStore::writeFile(const std::string& content) {
    const std::string path = getFilePath();
    if (!makeDirectories(dir_)) {
        std::fprintf(stderr, "zorvanth: settings not saved: cannot make folder %s: %s\n", dir_.c_str(),
                     std::strerror(errno));
        return false;
    }
    // The temporary file lies in the same folder because rename works only within one file system.
    // mkstemp replaces the six X's in place, hence the writable buffer below, and
    // removeStaleTemporaries counts on exactly six.
    std::string tmpl = path + kTempInfix + "XXXXXX";
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        std::fprintf(stderr, "zorvanth: settings not saved: cannot write in %s: %s\n", dir_.c_str(),
                     std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the real name
    // on an empty or partial file.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may change errno before the message is printed.
    int error = errno;
    // close can still report a write error. It counts only if nothing failed earlier, so the
    // message names the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tmpName.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmpName.data());
        std::fprintf(stderr, "zorvanth: settings not saved to %s: %s\n", path.c_str(), std::strerror(error));
        return false;
    }
    // The rename itself reaches the disk only once the folder is synced.
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open or sync the folder does not fail the save: the new file is already in place
    // under its name.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Fills values_ while it reads, so after false the map may hold the lines before the bad one; the
// caller has to clear it.
bool KeyValueStore::parse(const std::string& content) {
    values_.clear();
    size_t pos = 0;
    bool sawHeader = false;
    size_t expected = 0;
    bool sawFooter = false;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) return false;  // the last line must be complete
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        // Nothing may follow the footer, not even an empty line.
        if (sawFooter) return false;
        if (!sawHeader) {
            if (line != kHeader) return false;
            sawHeader = true;
            continue;
        }
        if (line.compare(0, 4, "end ") == 0) {
            long count;
            if (!parseLong(line.substr(4), count) || count < 0) return false;
            expected = static_cast<size_t>(count);
            sawFooter = true;
            continue;
        }
        size_t tab1 = line.find('\t');
        // In "volume<TAB>f<TAB>0.5" the first tab is at 6, the type at 7, the second tab at 8 and
        // the value starts at 9. A size of tab1 + 3 is allowed: that is an empty value, valid for
        // a string.
        if (tab1 == std::string::npos || line.size() < tab1 + 3 || line[tab1 + 2] != '\t') return false;
        char type = line[tab1 + 1];
        std::string key, value;
        if (!unescape(line.substr(0, tab1), key) || !unescape(line.substr(tab1 + 3), value)) return false;
        if (key.empty() || !validValue(type, value)) return false;
        values_[key] = Entry{type, value};
    }
    // The count is compared with the map and not with the lines read, so a repeated key fails as
    // well: two lines for one key and "end 2" leave a map of 1.
    return sawHeader && sawFooter && expected == values_.size();
}

namespace {

// Number of a kept-aside copy: ".bad" is 0, ".badN" is N; -1 for any other name.
long keptAsideNumber(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty()) return 0;
    // Nine digits at most, so the number fits a long even where that has 32 bits.
    // "settings.txt.bad12" gives 12, "settings.txt.bad-old" gives -1.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Names in a folder (empty when it cannot be read).
std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

// Renames without ever replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two mean that the flag or the call is not supported. Other errors, EEXIST among them,
    // go back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the flag: a hard link cannot replace either (files only).
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EMLINK && errno != EPERM && errno != ENOSYS) return false;
    // No hard links either (the browser's in-memory folder, which only this page writes):
    // looking first is enough there.
    struct stat st;
    // lstat, so that a symbolic link counts as taken even when its target is gone.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void KeyValueStore::moveBadFileAside(const std::string& path) {
    // Never overwrite an earlier bad file: it may be the only copy of someone's progress. The
    // new copy takes the number after the highest; only the newest few are kept.
    const std::string name = fileName();
    const std::string prefix = name + kBadInfix;
    std::vector<long> numbers;
    for (const std::string& entry : folderEntries(dir_)) {
        const long n = keptAsideNumber(entry, prefix);
        if (n >= 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    // With .bad, .bad1 and .bad4 present the next is 5. Gaps are not filled, so a higher number
    // means a newer copy, which the pruning below relies on.
    long next = numbers.empty() ? 0 : numbers.back() + 1;
    bool moved = false;
    // A name taken since the folder was listed gives EEXIST and the next number is tried; another
    // error ends the loop. The upper bound keeps to the nine digits keptAsideNumber accepts.
    for (int attempt = 0; attempt < 16 && !moved && next < 1000000000L; ++attempt, ++next) {
        const std::string target = path + kBadInfix + (next == 0 ? std::string() : std::to_string(next));
        moved = renameNoReplace(path, target);
        if (moved) {
            std::fprintf(stderr, "zorvanth: settings file %s could not be read; kept as %s\n", path.c_str(),
                         target.c_str());
            numbers.push_back(next);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (!moved) {
        std::fprintf(stderr, "zorvanth: settings file %s could not be read nor moved aside: %s\n", path.c_str(),
                     std::strerror(errno));
        // Leaves before the pruning, so a failed move costs no older copy.
        return;
    }
    const size_t keep = static_cast<size_t>(kKeptAsideCopies);
    // The numbers are still in ascending order, as the new one is above the rest, so the oldest go
    // first. With five copies and a limit of 3, i takes 0 and 1. Adding `keep` on the left avoids
    // an unsigned subtraction that would wrap when there are fewer copies.
    for (size_t i = 0; i + keep < numbers.size(); ++i) {
        const std::string old = path + kBadInfix + (numbers[i] == 0 ? std::string() : std::to_string(numbers[i]));
        ::unlink(old.c_str());  // a folder of that name stays: only files are pruned
    }
}

void KeyValueStore::removeStaleTemporaries() const {
    // What an interrupted save left behind: "settings.txt.tmp-XXXXXX".
    const std::string prefix = std::string(fileName()) + kTempInfix;
    for (const std::string& entry : folderEntries(dir_)) {
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string stale = dir_ + "/" + entry;
        struct stat st;
        // lstat does not follow links, so a symbolic link or a folder with a matching name is left
        // alone.
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
    }
}

void KeyValueStore::reload() {
    values_.clear();
    removeStaleTemporaries();
    const std::string path = getFilePath();
    // Non-blocking, so a FIFO of that name cannot hang the start; only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // No file is the normal first start: the store stays empty and there is nothing to keep
        // aside.
        if (errno == ENOENT) return;
        // There but unreadable: kept aside, so the next save cannot replace it unread.
        std::fprintf(stderr, "zorvanth: settings file %s cannot be opened: %s\n", path.c_str(), std::strerror(errno));
        moveBadFileAside(path);
        return;
    }
    struct stat st;
    // Asks the open descriptor and not the path, so the answer is about the very file that is read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        moveBadFileAside(path);
        return;
    }
    std::string content;
    char chunk[8192];
    bool readError = false;
    // The size is watched here too, because the file may grow after fstat. The loop can overshoot
    // the limit by up to one chunk, and the check after it then refuses the content.
    while (content.size() <= static_cast<size_t>(kMaxFileBytes)) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = true;
        if (n <= 0) break;
        content.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (readError) {
        std::fprintf(stderr, "zorvanth: settings file %s cannot be read\n", path.c_str());
        moveBadFileAside(path);
        return;
    }
    if (content.size() > static_cast<size_t>(kMaxFileBytes) || !parse(content)) {
        // Drops the entries parse stored before it met the bad line.
        values_.clear();
        moveBadFileAside(path);
    }
}

}  // namespace eng
