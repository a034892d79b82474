#pragma once
// The flash where a bullet hits; rides along with the thing it hit.
#include "effects/ParticlePreset.h"

class ParticleHit : public effects::PresetParticles<ParticleHit, effects::kHitLooks> {};
