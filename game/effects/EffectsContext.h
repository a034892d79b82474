#pragma once
// What the effects read from the running game: screen geometry and the player's craft. Kept in
// one place so the effects stay free of the game state's headers.
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace effects {

// Window size in design points.
eng::Size windowSize();
// Screen pixels per design point (1 before the application has launched).
float screenScaleRatio();
// Always 1 in this game; kept so pixel-based effects say what they mean.
float contentScaleFactor();
// The player's craft while a battle runs, else null.
eng::Node* currentFighter();

}  // namespace effects
