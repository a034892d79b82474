#pragma once
// The screen-wide fire of a bomb.
#include "engine/scene/ParticleSystem.h"

class ParticleBombExploding : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 15;
    static ParticleBombExploding* create();
    bool initWithTotalParticles(unsigned n) override;
};
