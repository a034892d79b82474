#pragma once
// Resource files under the asset root. Names that would leave the root ("..", absolute paths,
// NUL bytes) resolve to nothing, exactly like a missing file.
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();

    // Asset root: ZORVANTH_ASSETS if set, else the one given by the host.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return root_; }
    // Full path of an existing resource, or "" when missing or not allowed.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file; empty when missing or not allowed.
    std::vector<char> getFileData(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    // Maps a logical name (a font name of the game, say) to another resource name. Aliases
    // set by hand outlive root changes and win over the root's own table.
    void addAlias(const std::string& name, const std::string& target);
    // Drops a hand alias; the root's table (if it names it) applies again.
    void removeAlias(const std::string& name);
    // Alias table shipped with the assets: "name target" per line, '#' starts a comment.
    // It belongs to the root: setting a root replaces the previous root's table.
    static const char* aliasFileName() { return "fonts/aliases.txt"; }
    // True when `name` is a relative path that stays under the root.
    static bool isSafeRelativeName(const std::string& name);

private:
    void loadAliasFile();

    using AliasTable = std::vector<std::pair<std::string, std::string>>;
    static const std::string* findAlias(const AliasTable& table, const std::string& name);

    std::string root_;
    AliasTable handAliases_;
    AliasTable rootAliases_;
};

}  // namespace eng
