#pragma once
// The flash where a bullet hits; rides along with the thing it hit.
#include "engine/scene/ParticleSystem.h"

class ParticleHit : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 2;
    static ParticleHit* create();
    bool initWithTotalParticles(unsigned n) override;
};
