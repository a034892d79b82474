/*
 * Works out the window's size, passes the player's window choices through to player_options, and
 * turns the current GL frame into a PNG. A size comes from the request, the stored choice or the
 * default, and is then shrunk to the first display's usable area when SDL can tell it. A
 * screenshot reads its pixels first, then finds and creates its folder, then picks a file name. No
 * state is kept here between calls, but the display queries need SDL's video started and
 * saveScreenshot needs a current GL context.
 */
#include "hosts/desktop/DesktopWindow.h"

#include <sys/stat.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/PlayerOptions.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"

namespace {

constexpr const char* kIcon = "icons/zorvanth-64.png";
// Room for a title bar and panels when a window is fitted to the screen.
constexpr int kTitleBarRoom = 40;
// A floor for shrinking only: a smaller size that already fits the screen is left as it is.
constexpr int kMinWidth = 160, kMinHeight = 240;
constexpr int kDefaultWidth = 640, kDefaultHeight = 960;

// Makes each missing parent in turn, since mkdir creates one level only: "/a/b" makes "/a", then
// "/a/b". Starting at 1 skips the leading slash, and the step at path.size() makes the last
// folder. A folder that already exists counts as made.
bool makeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// XDG_PICTURES_DIR="$HOME/Pictures" in ~/.config/user-dirs.dirs.
std::string picturesFromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string file;
    if (config && *config == '/') file = std::string(config) + "/user-dirs.dirs";
    else if (home && *home) file = std::string(home) + "/.config/user-dirs.dirs";
    else return "";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        // Cuts the key from the front and the closing quote from the end, leaving for instance
        // $HOME/Pictures.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The shell would expand $HOME, but here the file is read as plain text, so the five
        // characters are swapped by hand.
        if (value.compare(0, 5, "$HOME") == 0) value = std::string(home ? home : "") + value.substr(5);
        // The first matching line decides; a value that is not an absolute path gives "", which
        // sends screenshots to the settings folder.
        return value.empty() || value[0] != '/' ? "" : value;
    }
    return "";
}

}  // namespace

void chooseWindowSize(int askedW, int askedH, int& w, int& h) {
    w = kDefaultWidth;
    h = kDefaultHeight;
    if (askedW > 0) {
        w = askedW;
        h = askedH;
    } else {
        // The result is not needed: the defaults are already in w and h.
        rememberedWindowSize(w, h);
    }
    SDL_Rect usable;
    // Without known bounds the chosen size stands unshrunk.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    fitWindowToScreen(w, h, usable.w, usable.h);
}

bool showsOnAScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const bool invisible = !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An invisible driver passes only if SDL_VIDEODRIVER is exactly its name; no driver at all has
    // already failed above.
    return !invisible || (asked && !std::strcmp(asked, driver));
}

void fitWindowToScreen(int& w, int& h, int sw, int sh) {
    if (sw <= 0 || sh <= kTitleBarRoom || w <= 0 || h <= 0) return;
    // One factor for both sides keeps the shape, and the 1.0 prevents enlarging. 640 x 960 on a
    // usable 1920 x 760 gives min(1, 3, 720/960) = 0.75, so 480 x 720.
    const double scale = std::min({1.0, sw / double(w), (sh - kTitleBarRoom) / double(h)});
    if (scale >= 1.0) return;
    // On a very small screen these floors win over both the shape and the fit.
    w = std::max(kMinWidth, static_cast<int>(w * scale));
    h = std::max(kMinHeight, static_cast<int>(h * scale));
}

bool rememberedWindowSize(int& w, int& h) { return player_options::windowSize(w, h); }
void rememberWindowSize(int w, int h) { player_options::setWindowSize(w, h); }
bool rememberedFullscreen() { return player_options::fullscreen(); }
void rememberFullscreen(bool on) { player_options::setFullscreen(on); }
bool vsyncOn() { return player_options::vsync(); }
bool rumbleOn() { return player_options::rumble(); }

void setWindowIcon(SDL_Window* window) {
    const std::vector<char> data = eng::FileUtils::instance().getFileData(kIcon);
    eng::Image icon;
    if (data.empty() || !icon.loadPng(data.data(), data.size())) return;
    // The surface borrows the icon's pixels instead of copying them, so `icon` must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels().data(), icon.width(), icon.height(), 32,
                                                              icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // copied by SDL
    SDL_FreeSurface(surface);
}

void addControllerMappings() {
    const std::string file = eng::KeyValueStore::instance().getDirectory() + "/gamecontrollerdb.txt";
    struct stat st;
    // The file is optional, so SDL is asked to load it only when it exists.
    if (::stat(file.c_str(), &st) == 0) SDL_GameControllerAddMappingsFromFile(file.c_str());
}

std::string screenshotFolder() {
    const char* env = std::getenv("XDG_PICTURES_DIR");
    // A relative path in the variable is ignored, as if it were unset.
    std::string pictures = env && *env == '/' ? env : picturesFromUserDirs();
    if (!pictures.empty()) return pictures + "/ZORVANTH";
    return eng::KeyValueStore::instance().getDirectory();
}

// Call it while the finished frame is still in the framebuffer: after a buffer swap the back
// buffer's contents may be undefined.
bool saveScreenshot(int w, int h, std::string& path, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "nothing drawn yet";
        return false;
    }
    // Widened before multiplying, so a large drawable cannot overflow int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "the picture could not be read back";
        return false;
    }
    // The window has no use for alpha: a half-transparent pixel must not show through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    std::string folder = screenshotFolder();
    if (!makeFolders(folder)) {
        error = "cannot make " + folder;
        return false;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 0; n < 100; ++n) {
        // The stamp is only as fine as a second; a second picture within it gets "-1" after the
        // stamp, the next "-2".
        path = folder + "/zorvanth-" + stamp + (n ? "-" + std::to_string(n) : "") + ".png";
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) break;  // never overwrite an earlier picture
    }
    if (!eng::Image::savePng(path, w, h, rgba.data(), true)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
