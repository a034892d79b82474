#pragma once
// The player's comfort settings kept beside the game's own in the settings store: fullscreen,
// the window's size, vsync, controller rumble, and a calmer screen (less shake, no bomb flash).
// Changing one bumps generation(), so the host can apply it at its next frame.

namespace player_options {

bool fullscreen();
void setFullscreen(bool on);
// The window size the player left (false when none is stored or it is not sensible).
bool windowSize(int& width, int& height);
void setWindowSize(int width, int height);
// On unless the player turned it off.
bool vsync();
void setVsync(bool on);
bool rumble();
void setRumble(bool on);
// Off unless the player asked for it: screen shake at a quarter and the bomb's white flash left out.
bool calmEffects();
void setCalmEffects(bool on);

unsigned generation();

}  // namespace player_options
