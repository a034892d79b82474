#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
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

const char kHeader[] = "zorvanth-settings 1";

}  // namespace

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
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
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
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool parseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end && *end == '\0';
}

bool validValue(char type, const std::string& text) {
    long l;
    float f;
    switch (type) {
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
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

KeyValueStore::KeyValueStore() : dir_(defaultDirectory()) { reload(); }

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::setDirectory(const std::string& dir) {
    dir_ = dir;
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
    if (parseFloat(it->second.text, f)) {
        if (std::isnan(f)) return defaultValue;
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

    if (!makeDirectories(dir_)) return false;
    std::string tmpl = getFilePath() + ".tmp-XXXXXX";
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkstemp(tmpName.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmpName.data(), getFilePath().c_str()) == 0;
    if (!ok) {
        ::unlink(tmpName.data());
        return false;
    }
    // The rename itself reaches the disk only once the folder is synced.
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (flushListener_) flushListener_();
    return true;
}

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
        if (tab1 == std::string::npos || line.size() < tab1 + 3 || line[tab1 + 2] != '\t') return false;
        char type = line[tab1 + 1];
        std::string key, value;
        if (!unescape(line.substr(0, tab1), key) || !unescape(line.substr(tab1 + 3), value)) return false;
        if (key.empty() || !validValue(type, value)) return false;
        values_[key] = Entry{type, value};
    }
    return sawHeader && sawFooter && expected == values_.size();
}

void KeyValueStore::moveBadFileAside(const std::string& path) {
    // Never overwrite an earlier bad file: it may be the only copy of someone's progress.
    std::string target = path + ".bad";
    for (int i = 1; i < 100 && ::access(target.c_str(), F_OK) == 0; ++i) target = path + ".bad" + std::to_string(i);
    ::rename(path.c_str(), target.c_str());
}

void KeyValueStore::reload() {
    values_.clear();
    std::string path = getFilePath();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::string content;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, n);
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        values_.clear();
        return;
    }
    if (!parse(content)) {
        values_.clear();
        moveBadFileAside(path);
    }
}

}  // namespace eng
