#pragma once
// The endless mode's passes: the same script each time, with squadrons a little larger,
// enemies a little tougher and a boss every second pass, all within fixed bounds however
// long the run lasts.
#include "battle/LevelScript.h"

class EndlessPass {
public:
    static constexpr int kMostExtraJets = 4;
    static constexpr int kMostHitPointPercent = 400;

    // Jets added to every squadron on pass `pass` (0: the first pass, as written).
    static int extraJets(int pass);
    // Hit points of pass `pass`, in percent of those written.
    static int hitPointPercent(int pass);
    // Whether pass `pass` keeps one of the script's bosses.
    static bool isBossPass(int pass);
    // The script of pass `pass` from the kept entries. The first pass shares them; later passes
    // get scaled copies, so the kept entries never change.
    static LevelPaths scriptForPass(const LevelPaths& kept, int pass);
    // The pass after `pass`, stopping at the largest int.
    static int nextPass(int pass);
};
