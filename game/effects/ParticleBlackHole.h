#pragma once
// The whirling disc behind the help and high-score pages.
#include "engine/scene/ParticleSystem.h"

class ParticleBlackHole : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 1769;
    static ParticleBlackHole* create();
    bool initWithTotalParticles(unsigned n) override;
};
