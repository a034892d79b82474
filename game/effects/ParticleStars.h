#pragma once
// Slowly drifting stars filling the window from its centre.
#include "effects/ParticlePreset.h"

class ParticleStars : public effects::PresetParticles<ParticleStars, effects::kStarsLooks> {};
