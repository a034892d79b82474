#pragma once
// The endless mode's passes: the same script each time, with squadrons a little larger,
// enemies a little tougher and a boss every second pass, all within fixed bounds however
// long the run lasts.
#include "battle/LevelScript.h"

class EndlessPass {
public:
    static constexpr int kMostExtraJets = 4;
    static constexpr int kHitPointPercentPerPass = 50;
    static constexpr int kMostHitPointPercent = 400;
    // From this pass on every pass is scaled alike; only the boss it keeps differs.
    static constexpr int kFullyScaledPass = kMostExtraJets > (kMostHitPointPercent - 100) / kHitPointPercentPerPass
                                                ? kMostExtraJets
                                                : (kMostHitPointPercent - 100) / kHitPointPercentPerPass;

    // Jets added to every squadron on pass `pass` (0: the first pass, as written).
    static int extraJets(int pass);
    // Hit points of pass `pass`, in percent of those written.
    static int hitPointPercent(int pass);
    // Whether pass `pass` keeps one of the script's bosses.
    static bool isBossPass(int pass);
    // Every kept entry, bosses too, as pass `pass` plays it: the first pass shares the kept
    // entries, later passes get scaled copies, so the kept entries never change.
    static LevelPaths scaledEntries(const LevelPaths& kept, int pass);
    // Appends the level paths of pass `pass` to `out`, sharing the entries of `scaled`
    // (scaledEntries of a pass scaled alike): its boss, if any, and no empty level path.
    static void appendPass(const LevelPaths& scaled, int pass, LevelPaths& out);
    // The script of pass `pass` from the kept entries.
    static LevelPaths scriptForPass(const LevelPaths& kept, int pass);
    // The pass after `pass`, stopping at the largest int.
    static int nextPass(int pass);
};
