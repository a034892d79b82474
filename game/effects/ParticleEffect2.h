#pragma once
// A small ring of line sparks swirling out of an explosion.
#include "effects/ParticlePreset.h"

class ParticleEffect2 : public effects::PresetParticles<ParticleEffect2, effects::kEffect2Looks> {};
