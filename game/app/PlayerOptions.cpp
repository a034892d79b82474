/*
 * Reads and writes the comfort settings straight through the key-value store, keeping no copies
 * here. Each getter supplies its own default for a missing key. The on/off setters share setBool,
 * which counts real changes for generation, while the window size is stored without raising that
 * count.
 */
#include "app/PlayerOptions.h"

#include "engine/platform/KeyValueStore.h"

namespace player_options {

namespace {

constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kWindowWidth = "windowWidth";
constexpr const char* kWindowHeight = "windowHeight";
constexpr const char* kVsync = "vsync";
constexpr const char* kRumble = "rumble";
constexpr const char* kCalmEffects = "calmEffects";
// A stored size outside this range was not left by a real window.
constexpr int kMinSide = 160, kMaxSide = 16384;

// Starts at zero in each run, so it is only good for comparing with a value read earlier in the
// same run.
unsigned changes = 0;

eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

void setBool(const char* key, bool on) {
    // The hasKey test makes a first choice get written even when it equals what a missing key
    // reads as.
    if (store().hasKey(key) && store().getBoolForKey(key) == on) return;
    store().setBoolForKey(key, on);
    ++changes;
}

}  // namespace

bool fullscreen() { return store().getBoolForKey(kFullscreen, false); }
void setFullscreen(bool on) { setBool(kFullscreen, on); }

bool windowSize(int& width, int& height) {
    const int w = store().getIntegerForKey(kWindowWidth, 0), h = store().getIntegerForKey(kWindowHeight, 0);
    // Both sides are checked before either output is written, so on false the caller's values
    // stand.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

void setWindowSize(int width, int height) {
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) return;
    store().setIntegerForKey(kWindowWidth, width);
    store().setIntegerForKey(kWindowHeight, height);
}

bool vsync() { return store().getBoolForKey(kVsync, true); }
void setVsync(bool on) { setBool(kVsync, on); }
bool rumble() { return store().getBoolForKey(kRumble, true); }
void setRumble(bool on) { setBool(kRumble, on); }
bool calmEffects() { return store().getBoolForKey(kCalmEffects, false); }
void setCalmEffects(bool on) { setBool(kCalmEffects, on); }

unsigned generation() { return changes; }

}  // namespace player_options
