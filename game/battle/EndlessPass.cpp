/*
 * Turns the mission's kept entries into the script of one endless pass, counting passes from 0.
 * scaledEntries() first raises hit points and squadron sizes, then appendPass() picks at most one
 * boss and drops paths left empty. The stages are separate so that one scaled set can serve
 * several passes scaled alike.
 */
#include "battle/EndlessPass.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "events/BattleLog.h"

namespace {

// Entries of any other role are not counted as bosses, so appendPass() keeps them in every pass.
bool isBossEntry(const ScriptEntry& entry) {
    if (entry.name != "combo_att") return false;
    return std::strcmp(BattleLog::roleOfKind(entry.getAttribute("e_type").c_str()), "boss") == 0;
}

// The product is taken in double, so a large value times 400 cannot overflow an int on the way.
// For example, "120" at 150 percent becomes "180".
std::string scaledText(std::string_view text, int percent) {
    return std::to_string(saturatingInt(static_cast<double>(scriptFloat(text)) * percent / 100.0));
}

eng::RefPtr<ScriptEntry> scaledEntry(const ScriptEntry& entry, int pass) {
    eng::RefPtr<ScriptEntry> copy(new ScriptEntry());
    // Drops the reference that came with new, leaving the RefPtr as the only holder.
    copy->release();
    copy->name = entry.name;
    copy->attribute = entry.attribute;
    copy->child = entry.child;
    const int percent = EndlessPass::hitPointPercent(pass);
    if (copy->hasAttribute("hit_point"))
        copy->attribute["hit_point"] = scaledText(copy->getAttribute("hit_point"), percent);
    // Every value in the hp child is scaled by the same percentage as hit_point.
    if (auto hp = copy->child.find("hp"); hp != copy->child.end())
        for (auto& [name, value] : hp->second) value = scaledText(value, percent);
    // Only squadrons that state a num grow: 5 jets become 7 on pass 2. Without the attribute the
    // entry stays as written.
    if (copy->name == "jet_att" && copy->hasAttribute("num"))
        copy->attribute["num"] = std::to_string(copy->getInt("num") + EndlessPass::extraJets(pass));
    return copy;
}

}  // namespace

// One more jet a squadron each pass, up to the bound.
int EndlessPass::extraJets(int pass) { return std::clamp(pass, 0, kMostExtraJets); }

// Pass 1 gives 150 and pass 6 reaches the cap of 400. A negative pass counts as 0 and gives 100.
int EndlessPass::hitPointPercent(int pass) {
    // The pass is bounded first so the product cannot overflow.
    return std::min(100 + kHitPointPercentPerPass * std::clamp(pass, 0, 100), kMostHitPointPercent);
}

bool EndlessPass::isBossPass(int pass) { return pass % 2 == 1; }

// Adding one to INT_MAX would be signed overflow, so the count stays there.
int EndlessPass::nextPass(int pass) { return pass < INT_MAX ? pass + 1 : pass; }

LevelPaths EndlessPass::scaledEntries(const LevelPaths& kept, int pass) {
    if (pass == 0) return copyLevelPaths(kept);
    LevelPaths out;
    for (const LevelPath& path : kept) {
        LevelPath& copy = out.emplace_back();
        for (const auto& entry : path) copy.push_back(scaledEntry(*entry, pass));
    }
    return out;
}

void EndlessPass::appendPass(const LevelPaths& scaled, int pass, LevelPaths& out) {
    int bosses = 0;
    for (const LevelPath& path : scaled)
        for (const auto& entry : path) bosses += isBossEntry(*entry) ? 1 : 0;
    // Each boss pass brings the next boss of the script, round and round.
    const int bossToKeep = isBossPass(pass) && bosses > 0 ? (pass / 2) % bosses : -1;
    int boss = 0;
    for (const LevelPath& path : scaled) {
        LevelPath& copy = out.emplace_back();
        for (const auto& entry : path) {
            // The counter moves only on boss entries, because && stops before boss++ for the
            // others. It runs on across paths, in the same order as the count above.
            if (isBossEntry(*entry) && boss++ != bossToKeep) continue;
            copy.push_back(entry);
        }
        if (copy.empty()) out.pop_back();  // an empty level path would hold the script for good
    }
}

LevelPaths EndlessPass::scriptForPass(const LevelPaths& kept, int pass) {
    LevelPaths out;
    appendPass(scaledEntries(kept, pass), pass, out);
    return out;
}
