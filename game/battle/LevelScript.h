#pragma once
// The level script of a mission: one level path per script file, each a list of entries
// consumed from the front as the floor scrolls. Entries are shared (the endless mode keeps a
// backup of the same entries to refill the script).
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RecycledBlocks.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

// Attribute name to text, as written in the file.
using ScriptAttributes = std::map<std::string, std::string, std::less<>>;

// Number conversions of script text: the leading number, 0 when none. Values are clamped to
// +-1e9 so that later products (speeds x 2.4, hit points x 2) stay inside an int.
float scriptFloat(std::string_view text);
int scriptInt(std::string_view text);
// False for "", "0" and "false"; true otherwise.
bool scriptBool(std::string_view text);
// Truncates toward zero into an int, saturating instead of overflowing (NaN gives 0).
int saturatingInt(double value);

// One enemy of the script: element name ("jet_att", "obj_att", "trt_att", "combo_att", ...),
// its attributes and its child elements (a later child of the same name replaces an earlier).
class ScriptEntry : public eng::Ref {
public:
    std::string name;
    ScriptAttributes attribute;
    std::map<std::string, ScriptAttributes, std::less<>> child;

    bool hasAttribute(std::string_view key) const;
    // Text of an attribute; "" when absent.
    const std::string& getAttribute(std::string_view key) const;
    float getFloat(std::string_view key) const { return scriptFloat(getAttribute(key)); }
    int getInt(std::string_view key) const { return scriptInt(getAttribute(key)); }
    bool getBool(std::string_view key) const { return scriptBool(getAttribute(key)); }
    // Attributes of a child element, or null.
    const ScriptAttributes* getChild(std::string_view childName) const;
    // Sum of every attribute of a child read as an int ("hp" and "score" of composite
    // enemies); 0 without the child; clamped like a single value.
    int sumOfChild(std::string_view childName) const;
};

// The lists come from the recycled blocks: the endless mode lets go of a pass's lists as it
// plays them and makes the next pass's in the frame it begins.
using LevelPath = std::deque<eng::RefPtr<ScriptEntry>, eng::RecycledAllocator<eng::RefPtr<ScriptEntry>>>;
using LevelPaths = std::deque<LevelPath, eng::RecycledAllocator<LevelPath>>;

// One mission block of a settings file, speeds already converted.
struct MissionSettings {
    bool found = false;  // a block with the mission's id exists
    int enemyBulletSpeed = 0;
    int enemyJetSpeed = 0;
    int tileMapSpeed = 0;
    std::vector<std::string> levelScripts;  // non-empty "m0".."m4", in order
    std::vector<std::string> pathFiles;     // "file" of each spline, in order
};

// Index of the mission block: gameMission - 1, or 0 for the endless mode.
int missionBlockIndex(int gameMission);
// Parses a settings file (any bytes). Returns settings.found.
bool parseMissionSettings(const char* data, size_t size, int gameMission, MissionSettings& settings);
// Appends the entries of a level-script file (any bytes) to `path`.
void parseLevelScript(const char* data, size_t size, LevelPath& path);
// A new list of level paths holding the same entries (the lists are copied, not the entries).
LevelPaths copyLevelPaths(const LevelPaths& paths);
