#pragma once
// Blue-white line sparks flung out where an enemy explodes.
#include "effects/ParticlePreset.h"

class ParticleEffect : public effects::PresetParticles<ParticleEffect, effects::kEffectLooks> {};
