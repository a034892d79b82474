/*
 * Turns resource names into paths under one asset root and reads the files whole. A lookup strips
 * the root if the name already carries it, applies at most one alias, and only then checks the
 * name and that a regular file is there. Setting a root loads its alias table through that same
 * lookup, so hand aliases are already in force while the table is read.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

// An installed program keeps its assets in <prefix>/share/zorvanth/assets beside <prefix>/bin.
std::string installedAssetRoot() {
    char exe[4096];
    // readlink writes no terminator, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    std::string dir(exe, static_cast<size_t>(n));
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return "";
    dir.resize(slash);
    const std::string root = dir + "/../share/zorvanth/assets";
    struct stat st;
    // For /opt/game/bin/zorvanth this tries /opt/game/bin/../share/zorvanth/assets. Without an
    // Images folder inside, the result is empty and the caller goes on to its next choice.
    return ::stat((root + "/Images").c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? root : "";
}

std::string initialAssetRoot() {
    const char* env = std::getenv("ZORVANTH_ASSETS");
    if (env && *env) return env;
    std::string installed = installedAssetRoot();
    if (!installed.empty()) return installed;
#ifdef ZV_DEFAULT_ASSET_ROOT
    return ZV_DEFAULT_ASSET_ROOT;
#else
    return "assets";
#endif
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    // The root is empty on the first call, and again after someone sets an empty one; either way
    // the default is chosen here.
    if (utils.root_.empty()) utils.setAssetRoot(initialAssetRoot());
    return utils;
}

void FileUtils::setAssetRoot(const std::string& root) {
    root_ = root;
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    loadAliasFile();
}

void FileUtils::loadAliasFile() {
    // Emptied before the read, because the lookup of the table file consults rootAliases_ too: an
    // entry of the previous root could redirect it.
    rootAliases_.clear();
    std::string table = getStringFromFile(aliasFileName());
    size_t pos = 0;
    while (pos < table.size()) {
        size_t end = table.find('\n', pos);
        if (end == std::string::npos) end = table.size();
        std::string line = table.substr(pos, end - pos);
        pos = end + 1;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        const char* ws = " \t\r";
        size_t a = line.find_first_not_of(ws);
        if (a == std::string::npos) continue;
        size_t b = line.find_first_of(ws, a);
        size_t c = b == std::string::npos ? std::string::npos : line.find_first_not_of(ws, b);
        if (c == std::string::npos) continue;
        size_t d = line.find_last_not_of(ws);
        // The name ends at the first blank, while the target runs to the last non-blank character
        // and may hold spaces: "Title  fonts/My Font.ttf " gives "Title" and "fonts/My Font.ttf".
        // A line with a name alone was skipped above.
        std::string name = line.substr(a, b - a), target = line.substr(c, d + 1 - c);
        // The first line for a name counts.
        if (!findAlias(rootAliases_, name)) rootAliases_.emplace_back(name, target);
    }
}

// The pointer leads into the table and is good only until the table changes.
const std::string* FileUtils::findAlias(const AliasTable& table, const std::string& name) {
    for (const auto& alias : table) {
        if (alias.first == name) return &alias.second;
    }
    return nullptr;
}

void FileUtils::addAlias(const std::string& name, const std::string& target) {
    for (auto& alias : handAliases_) {
        if (alias.first == name) {
            alias.second = target;
            return;
        }
    }
    handAliases_.emplace_back(name, target);
}

void FileUtils::removeAlias(const std::string& name) {
    for (auto it = handAliases_.begin(); it != handAliases_.end(); ++it) {
        if (it->first == name) {
            handAliases_.erase(it);
            return;
        }
    }
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Only a part that is exactly ".." is refused: "a/../b" fails, "a..b/c" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string relative = name;
    // A path this function returned earlier is accepted again, as long as it stays under the root.
    const std::string prefix = root_ + "/";
    if (!root_.empty() && relative.compare(0, prefix.size(), prefix) == 0) relative.erase(0, prefix.size());
    const std::string* target = findAlias(handAliases_, relative);
    if (!target) target = findAlias(rootAliases_, relative);
    // The target is not looked up again, so aliases do not chain and cannot loop. It does go
    // through the check below like a plain name.
    if (target) relative = *target;
    if (!isSafeRelativeName(relative)) return "";
    std::string path = prefix + relative;
    return isRegularFile(path) ? path : "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::vector<char> FileUtils::getFileData(const std::string& name) const {
    std::vector<char> data;
    std::string path = fullPathForFilename(name);
    if (path.empty()) return data;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return data;
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + n);
    // A read that fails midway yields nothing rather than a cut-off file.
    if (std::ferror(file)) data.clear();
    std::fclose(file);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<char> data = getFileData(name);
    return std::string(data.begin(), data.end());
}

}  // namespace eng
