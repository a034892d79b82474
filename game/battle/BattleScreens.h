#pragma once
// Made ready while a battle loads, so that nothing the battle shows later costs its first
// frame more than an ordinary one: every draw state of the battle drawn once (the driver
// compiles its program variants now, behind the loading screen), and the headings of the
// end and question overlays rendered.
#include <cstddef>

#include "engine/render/DrawState.h"

// The draw states a battle's frames use, its end overlays included.
const eng::DrawState* battleDrawStates(size_t& count);

// Warms the draw states on the current renderer and renders the overlays' headings for the
// mission being loaded. Repeating it costs little: states already met are skipped.
void prepareBattleScreens();
