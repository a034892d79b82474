#pragma once
// The check at start that the asset folder holds what the game cannot run without: the craft's
// picture and the mission settings of every difficulty. Everything else is decorative: a
// missing or damaged one is named on stderr when it is first used and the game goes on.
#include <string>

class AssetCheck {
public:
    // True when the essential assets are under the asset root and readable; otherwise false
    // with one line in `problem` naming the folder and the first file at fault.
    static bool essentialAssetsPresent(std::string& problem);
};
