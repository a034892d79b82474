#pragma once
// The glowing fireball of an explosion.
#include "effects/ParticlePreset.h"

class ParticleExploding : public effects::PresetParticles<ParticleExploding, effects::kExplodingLooks> {};
