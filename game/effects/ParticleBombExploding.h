#pragma once
// The screen-wide fire of a bomb.
#include "effects/ParticlePreset.h"

class ParticleBombExploding : public effects::PresetParticles<ParticleBombExploding, effects::kBombExplodingLooks> {};
