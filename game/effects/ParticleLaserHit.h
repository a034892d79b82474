#pragma once
// The blue spark where a laser touches its target; the whole pool shows at once.
#include "engine/scene/ParticleSystem.h"

class ParticleLaserHit : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 10;
    static ParticleLaserHit* create(float scale);
    bool initWithTotalParticles(unsigned n) override;
};
