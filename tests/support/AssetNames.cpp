/*
 * Collects the asset names that the game's sources, the mission XML and a hand-kept list mention,
 * so a test can compare them with the files on disk. gathered() walks the three sources in that
 * order and scanText() picks names out of raw text with regular expressions. addName() then
 * expands numbered families and sorts each name into fonts or files. The list comes last because
 * its frame entries replace what the code scan recorded.
 */
#include "support/AssetNames.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace zvtest {

namespace fs = std::filesystem;

const fs::path& sourceRoot() {
    // Three steps up from this source file: support, tests, then the root. Moving the file to
    // another depth breaks this.
    static const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    return root;
}

fs::path assetRoot() {
    const char* env = std::getenv("ZORVANTH_ASSETS");
    // A variable that is set but empty counts as unset.
    return env && *env ? fs::path(env) : sourceRoot() / "assets";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first, since the unsigned subtraction would wrap for a string shorter
    // than its tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

namespace {

// A name with one "%d" stands for its numbered family: 1, 2, ... while the files exist.
std::vector<std::string> expandNumbered(const std::string& name, const fs::path& root) {
    const size_t at = name.find("%d");
    if (at == std::string::npos) return {name};
    std::vector<std::string> out;
    for (int i = 1; i < 100; ++i) {
        std::string n = name.substr(0, at) + std::to_string(i) + name.substr(at + 2);
        // Number 1 is kept even when its file is absent, so a family with no files still leaves a
        // name to report. After that the first gap ends the family: with 1, 2 and 4 on disk, the
        // result is 1 and 2.
        if (i > 1 && !fs::exists(root / n)) break;
        out.push_back(n);
    }
    return out;
}

void addName(Gathered& g, const std::string& raw, const std::string& where, const fs::path& root) {
    if (raw.empty() || raw.back() == '/') return;  // a folder prefix, joined with a name later
    for (const std::string& n : expandNumbered(raw, root)) {
        if (endsWith(n, ".ttf") && n.find('/') == std::string::npos) {
            g.fonts.insert(n);
        } else {
            g.files.insert(n);
        }
        // emplace keeps the first place a name was seen; later mentions do not replace it.
        g.origin.emplace(n, where);
    }
}

void scanText(Gathered& g, const std::string& text, const std::string& where, const fs::path& root, bool frames) {
    static const std::regex asset("\"((?:Images|SpriteSheet|Sounds)/[^\"\\\\]*)\"");
    static const std::regex font("\"([A-Za-z0-9_-]+\\.ttf)\"");
    static const std::regex frame("\"([A-Za-z]+(?:[0-9]+|%d)\\.png)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), asset), end; it != end; ++it)
        addName(g, (*it)[1], where, root);
    for (std::sregex_iterator it(text.begin(), text.end(), font), end; it != end; ++it)
        addName(g, (*it)[1], where, root);
    // Mission data is scanned with frames off, so it adds files and fonts but no sprite frames.
    if (!frames) return;
    for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) {
        const std::string f = (*it)[1];
        const size_t at = f.find("%d");
        if (at == std::string::npos) {
            g.frames.emplace(f, "");
        } else {
            // A numbered frame family is represented by its first member: "Foo%d.png" is recorded
            // as "Foo1.png".
            g.frames.emplace(f.substr(0, at) + "1" + f.substr(at + 2), "");
        }
    }
}

}  // namespace

const Gathered& gathered() {
    static const Gathered g = [] {
        Gathered out;
        const fs::path root = assetRoot();
        const fs::path game = sourceRoot() / "game";
        if (fs::exists(game)) {
            // An escape is matched as a pair, so \" inside a literal does not end it. The text is
            // stored with its escapes as written.
            static const std::regex literal("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
            for (const auto& e : fs::recursive_directory_iterator(game)) {
                const std::string ext = e.path().extension().string();
                if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
                const std::string text = readFile(e.path());
                scanText(out, text, e.path().lexically_relative(sourceRoot()).string(), root, true);
                for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                    out.text.insert((*it)[1]);
            }
        }
        const fs::path path = root / "Path";
        if (fs::exists(path)) {
            for (const auto& e : fs::recursive_directory_iterator(path))
                if (e.is_regular_file() && e.path().extension() == ".xml")
                    scanText(out, readFile(e.path()), e.path().lexically_relative(root).string(), root, false);
        }
        std::ifstream list(sourceRoot() / "tools" / "asset-names.txt");
        for (std::string line; std::getline(list, line);) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            const size_t hash = line.find('#');
            if (hash != std::string::npos) {
                // "a.plist#b.png" ties frame b.png to sheet a.plist. Plain assignment overwrites
                // the "" (any sheet) left by the code scan.
                out.frames[line.substr(hash + 1)] = line.substr(0, hash);
                out.files.insert(line.substr(0, hash));
            } else {
                addName(out, line, "tools/asset-names.txt", root);
            }
        }
        return out;
    }();
    return g;
}

}  // namespace zvtest
