#pragma once
// The level script as it is played: the level paths still to come, the scroll position into
// the first of them, the check points taken on the way, and the endless mode's refills.
#include <vector>

#include "battle/LevelScript.h"

class DataModel;

class LevelScriptRunner {
public:
    // Sends out the enemy of one entry.
    using EntrySender = void (*)(const ScriptEntry& entry);

    // --- loading ---
    // A new, empty level path at the end of the script, for a script file's entries.
    LevelPath& addLevelPath() { return paths_.emplace_back(); }
    // Endless mode: keeps the loaded entries so that a spent script can be refilled, scales
    // them for every pass to come, and plays the first pass from them.
    void keepForEndless();
    // Endless mode: appends the next pass, denser and tougher (EndlessPass), from the entries
    // scaled at load; a source set without keepForEndless is scaled at the first refill.
    void refillEndless();
    // Drops what lies before the saved check point (dropping a check point that lies past the
    // script) and sets the scroll position a few seconds of `tileMapSpeed` before it.
    void scrollToCheckPoint(DataModel& model, int tileMapSpeed);

    // --- the frame ---
    // Scrolls `floorAdvance` floor points (half as many script units) and sends the first
    // entry once it is due, at most one a frame; moves to the next level path when one is
    // spent. With `takeCheckPoints` (the campaigns) the live counters are copied into the
    // check point every 3000 units and at the end of each level path. False, having only
    // scrolled, once no level path is left.
    bool advance(float floorAdvance, bool takeCheckPoints, DataModel& model, EntrySender send);

    // True while some level path still holds an entry.
    bool hasEntries() const;
    // True once every level path has been played.
    bool isSpent() const { return paths_.empty(); }

    LevelPaths& levelPaths() { return paths_; }
    const LevelPaths& levelPaths() const { return paths_; }
    // Endless mode: the entries every pass is made from.
    LevelPaths& endlessSource() { return endlessSource_; }
    const LevelPaths& endlessSource() const { return endlessSource_; }
    // Script units into the first level path.
    float scrollPosition() const { return scrollPosition_; }
    void setScrollPosition(float position) { scrollPosition_ = position; }

private:
    LevelPaths paths_;
    LevelPaths endlessSource_;
    // The source as each pass plays it, up to the first fully scaled pass (shared by the rest).
    std::vector<LevelPaths> endlessScaled_;
    float scrollPosition_ = 0;
    int endlessPass_ = 0;  // passes of the endless script begun before this one

    void scaleEndlessPasses();
};
