#pragma once
// The whirling disc behind the help and high-score pages.
#include "effects/ParticlePreset.h"

class ParticleBlackHole : public effects::PresetParticles<ParticleBlackHole, effects::kBlackHoleLooks> {};
