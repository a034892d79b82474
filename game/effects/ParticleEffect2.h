#pragma once
// A small ring of line sparks swirling out of an explosion.
#include "engine/scene/ParticleSystem.h"

class ParticleEffect2 : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 30;
    static ParticleEffect2* create();
    bool initWithTotalParticles(unsigned n) override;
};
