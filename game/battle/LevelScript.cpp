/*
 * Turns the text of the mission's XML files into plain data: speeds, script names and path files
 * from the settings, and a list of entries from each level script. Both parsers load a pugixml
 * document, walk it by node name and copy the strings out, so their results outlive the document.
 * Settings numbers go through scriptInt, which reads the front of a text and gives 0 when no
 * digits stand there, so a bad value does not stop a parse. Entries keep their attributes as text,
 * to be converted when they are asked for.
 */
#include "battle/LevelScript.h"

#include <pugixml.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Small enough that a clamped value of either sign fits an int, which the casts below rely on.
constexpr double kScriptLimit = 1e9;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the leading decimal number of `s` (after `start`), 0 when there is none.
size_t leadingNumberLength(std::string_view s, size_t start, bool allowFraction) {
    size_t i = start;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (allowFraction && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point will do: "5." and ".5" are numbers, while "-" or "."
    // alone is not.
    if (digits == 0) return 0;
    if (allowFraction && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j])) {
            ++j;
            ++expDigits;
        }
        // The exponent counts only if digits follow it, so "2e+" has length 1 and reads as 2.
        if (expDigits > 0) i = j;
    }
    return i - start;
}

size_t skipSpaces(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

double clampScript(double v) {
    // NaN fails both comparisons below, so it needs its own test.
    if (std::isnan(v)) return 0;
    if (v > kScriptLimit) return kScriptLimit;
    if (v < -kScriptLimit) return -kScriptLimit;
    return v;
}

void readAttributes(const pugi::xml_node& node, ScriptAttributes& out) {
    // A repeated attribute name overwrites the earlier value.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) out[a.name()] = a.value();
}

// A damaged file keeps whatever was parsed before the damage; no data is an empty document.
void loadDocument(pugi::xml_document& doc, const char* data, size_t size) {
    if (data && size > 0) doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
}

// Lives at file scope because getAttribute returns a reference, which must stay valid when the key
// is absent.
const std::string kEmpty;

}  // namespace

float scriptFloat(std::string_view text) {
    size_t start = skipSpaces(text);
    // Text after the number is ignored: "  12.5px" gives start 2 and length 4, hence 12.5.
    size_t len = leadingNumberLength(text, start, true);
    if (len == 0) return 0;
    // strtod wants a terminated string; a number longer than the buffer is hostile anyway.
    char buffer[128];
    // Declared outside the branch so that s still points at live text when strtod runs.
    std::string longCopy;
    const char* s;
    // Strictly less, to leave room for the terminator: 127 characters fit, 128 take the string.
    if (len < sizeof buffer) {
        std::memcpy(buffer, text.data() + start, len);
        buffer[len] = '\0';
        s = buffer;
    } else {
        longCopy.assign(text.substr(start, len));
        s = longCopy.c_str();
    }
    return static_cast<float>(clampScript(std::strtod(s, nullptr)));
}

int scriptInt(std::string_view text) {
    size_t i = skipSpaces(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    while (i < text.size() && isDigit(text[i])) {
        v = v * 10 + (text[i++] - '0');
        // Checked after each digit, so v stays far below the long long range however long the text
        // is.
        if (v > static_cast<long long>(kScriptLimit)) {
            v = static_cast<long long>(kScriptLimit);
            break;
        }
    }
    return static_cast<int>(negative ? -v : v);
}

// The match is exact: "False", "00" or " 0" count as true.
bool scriptBool(std::string_view text) { return !(text.empty() || text == "0" || text == "false"); }

int saturatingInt(double value) {
    if (std::isnan(value)) return 0;
    // The range is tested before the cast, since converting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

bool ScriptEntry::hasAttribute(std::string_view key) const { return attribute.find(key) != attribute.end(); }

const std::string& ScriptEntry::getAttribute(std::string_view key) const {
    auto it = attribute.find(key);
    return it == attribute.end() ? kEmpty : it->second;
}

const ScriptAttributes* ScriptEntry::getChild(std::string_view childName) const {
    auto it = child.find(childName);
    return it == child.end() ? nullptr : &it->second;
}

int ScriptEntry::sumOfChild(std::string_view childName) const {
    const ScriptAttributes* attrs = getChild(childName);
    if (!attrs) return 0;
    long long sum = 0;
    // Adds up all attributes whatever their keys; values "3", "4" and "x" give 7.
    for (const auto& kv : *attrs) sum += scriptInt(kv.second);
    return static_cast<int>(clampScript(static_cast<double>(sum)));
}

// Missions count from 1 and block ids from 0: mission 3 reads id 2, while 0 and negative numbers
// share the block of mission 1.
int missionBlockIndex(int gameMission) { return gameMission >= 1 ? gameMission - 1 : 0; }

bool parseMissionSettings(const char* data, size_t size, int gameMission, MissionSettings& settings) {
    // Reset first, so a failed parse leaves defaults and not the values of an earlier mission.
    settings = MissionSettings();
    pugi::xml_document doc;
    loadDocument(doc, data, size);
    const int index = missionBlockIndex(gameMission);
    pugi::xml_node block;
    for (pugi::xml_node miss : doc.child("settings").child("miss_info").children("miss")) {
        // The first match wins, and an id without leading digits reads as 0.
        if (scriptInt(miss.attribute("id").value()) == index) {
            block = miss;
            break;
        }
    }
    if (!block) return false;
    settings.found = true;
    settings.enemyBulletSpeed = saturatingInt(scriptInt(block.attribute("enemy_bullet_speed").value()) * 2.0);
    // The fraction is cut off: 51 becomes 122.4, then 122. At the script limit the product exceeds
    // an int, hence the saturating cast.
    settings.enemyJetSpeed = saturatingInt(scriptInt(block.attribute("enemy_jet_speed").value()) * 2.4);
    settings.tileMapSpeed = saturatingInt(scriptInt(block.attribute("tile_map_speed").value()) * 2.4);
    pugi::xml_node map = block.child("map");
    static const char* const kMapKeys[] = {"m0", "m1", "m2", "m3", "m4"};
    for (const char* key : kMapKeys) {
        const char* name = map.attribute(key).value();
        // Absent keys are skipped and the order is kept, so m0 and m2 alone become the first and
        // second script.
        if (name[0] != '\0') settings.levelScripts.emplace_back(name);
    }
    for (pugi::xml_node spline : block.children("spline"))
        settings.pathFiles.emplace_back(spline.attribute("file").value());
    return true;
}

void parseLevelScript(const char* data, size_t size, LevelPath& path) {
    pugi::xml_document doc;
    loadDocument(doc, data, size);
    // Missing nodes give null handles in pugixml, so a document without this branch adds no
    // entries.
    for (pugi::xml_node e = doc.child("level").child("enemy_script").first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        eng::RefPtr<ScriptEntry> entry(new ScriptEntry());
        entry->release();  // the RefPtr holds the only reference
        entry->name = e.name();
        readAttributes(e, entry->attribute);
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            ScriptAttributes attrs;
            readAttributes(c, attrs);
            // Children are keyed by name, so a later child of the same name replaces the earlier
            // one.
            entry->child[c.name()] = std::move(attrs);
        }
        path.push_back(std::move(entry));
    }
}

LevelPaths copyLevelPaths(const LevelPaths& paths) {
    LevelPaths copy;
    // Copies the lists but shares the entries: removing one from the copy leaves the original list
    // whole, while changing an entry shows in both.
    for (const LevelPath& p : paths) copy.push_back(p);
    return copy;
}
