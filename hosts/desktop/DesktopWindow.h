#pragma once
// The desktop window's own chores: its size fitted to the screen and remembered, the
// fullscreen and vsync choices, the icon, controller mappings and F12 screenshots.
#include <SDL.h>

#include <string>

// Shrinks w x h, keeping its shape, to fit a usable screen area of sw x sh (room is left for
// a title bar); a window already small enough, or an unknown screen (0 or less), is kept.
void fitWindowToScreen(int& w, int& h, int sw, int sh);

// The window to open: askedW x askedH when asked for (askedW above 0), else as the player left
// it, else 640 x 960; shrunk, keeping its shape, to fit the usable screen.
void chooseWindowSize(int askedW, int askedH, int& w, int& h);
// False when SDL fell back to a driver that draws nowhere (offscreen, dummy) because no
// display answered: a player would see nothing at all. Those run only when asked for by name.
bool showsOnAScreen();

// The settings store's choices (the player's comfort settings).
bool rememberedWindowSize(int& w, int& h);
void rememberWindowSize(int w, int h);
bool rememberedFullscreen();
void rememberFullscreen(bool on);
bool vsyncOn();
bool rumbleOn();

// The game's icon from the assets; the window keeps the system's when it cannot be read.
void setWindowIcon(SDL_Window* window);
// Mappings from gamecontrollerdb.txt in the settings folder, besides SDL's own database.
void addControllerMappings();

// Folder for screenshots: $XDG_PICTURES_DIR (or the user-dirs file's) /ZORVANTH, else the
// settings folder.
std::string screenshotFolder();
// Reads the w x h drawable of the current GL context into a new PNG in screenshotFolder();
// `path` gets its name, `error` what went wrong.
bool saveScreenshot(int w, int h, std::string& path, std::string& error);
