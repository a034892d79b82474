#pragma once
// The blue spark where a laser touches its target; the whole pool shows at once.
#include "effects/ParticlePreset.h"

class ParticleLaserHit : public effects::PresetParticles<ParticleLaserHit, effects::kLaserHitLooks> {};
