#pragma once
// Blue-white line sparks flung out where an enemy explodes.
#include "engine/scene/ParticleSystem.h"

class ParticleEffect : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 300;
    static ParticleEffect* create();
    bool initWithTotalParticles(unsigned n) override;
};
