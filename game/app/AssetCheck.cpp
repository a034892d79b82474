/*
 * Checks that the asset root is a folder, that the craft's picture decodes as a PNG and that each
 * difficulty has a settings file with some content. It stops at the first failure and describes it
 * in problem, which stays untouched on success.
 */
#include "app/AssetCheck.h"

#include <sys/stat.h>

#include <vector>

#include "app/BattleEntry.h"
#include "app/DataModel.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace {

const char* const kDifficulties[] = {"easy", "normal", "hard", "infinity"};

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool AssetCheck::essentialAssetsPresent(std::string& problem) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string root = files.getAssetRoot();
    const std::string where = "asset folder " + root + " (ZORVANTH_ASSETS)";
    // Tested first, so that a wrong root is reported as such and not as a missing picture.
    if (!isFolder(root)) {
        problem = where + " does not exist";
        return false;
    }
    const std::vector<char> craft = files.getFileData(battle_entry::craftPicture());
    if (craft.empty()) {
        problem = where + " lacks " + battle_entry::craftPicture();
        return false;
    }
    eng::Image image;
    // Decoding finds a damaged picture too, while the settings below are only tested for being
    // non-empty.
    if (!image.loadPng(craft.data(), craft.size())) {
        problem = where + ": " + battle_entry::craftPicture() + ": " + image.error();
        return false;
    }
    for (const char* difficulty : kDifficulties) {
        const std::string settings = DataModel::missionResourcePath(difficulty, "GameSettings.xml");
        if (files.getFileData(settings).empty()) {
            problem = where + " lacks " + settings;
            return false;
        }
    }
    return true;
}
