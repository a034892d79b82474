#pragma once
// What the keys and pad buttons of a desktop player do to the game, in the game's own terms:
// pause and resume the battle, drop a bomb, go back a screen. Each returns false when it does
// not apply to what is on the screen (nothing happens then).
#include "engine/base/Geometry.h"

// A battle in play: not paused, not over, a craft on the field.
bool battleInPlay();
// The battle's pause overlay is up (with no question over it).
bool battlePauseMenuUp();
// Opens the pause overlay while in play, closes it (resume) while it is up.
bool toggleBattlePause();
// Opens the pause overlay while in play (the window lost the focus).
bool pauseBattle();
// Spends a bomb while in play, as the bomb button does.
bool dropBomb();
// Escape / B: answers no to an open question, toggles the battle's pause, leaves a menu screen,
// and on the desktop's main menu asks before quitting.
bool goBack();
// Scrolls the help page while it is shown, by `points` (> 0 on towards its end).
bool scrollPage(float points);
// How far the help page is scrolled, while it is shown.
bool pageOffset(float& points);
// The craft's position in design points, while there is one.
bool craftPosition(eng::Vec2& at);
// The player chose to quit from the main menu.
bool quitRequested();
