#pragma once
// The glowing fireball of an explosion.
#include "engine/scene/ParticleSystem.h"

class ParticleExploding : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 3;
    static ParticleExploding* create();
    bool initWithTotalParticles(unsigned n) override;
};
