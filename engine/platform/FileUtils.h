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
    // Maps a logical name (a font name of the game, say) to another resource name.
    void addAlias(const std::string& name, const std::string& target);
    // Alias table shipped with the assets: "name target" per line, '#' starts a comment.
    // Read whenever the root is set; names already aliased by hand keep their target.
    static const char* aliasFileName() { return "fonts/aliases.txt"; }
    // True when `name` is a relative path that stays under the root.
    static bool isSafeRelativeName(const std::string& name);

private:
    void loadAliasFile();

    std::string root_;
    std::vector<std::pair<std::string, std::string>> aliases_;
};

}  // namespace eng
