#pragma once
// A curtain of stars born along the top edge that falls down the screen.
#include "effects/ParticlePreset.h"

class ParticleStars2 : public effects::PresetParticles<ParticleStars2, effects::kStars2Looks> {};
