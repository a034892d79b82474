#pragma once
// Slowly drifting stars filling the window from its centre.
#include "engine/scene/ParticleSystem.h"

class ParticleStars : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = 30;
    static ParticleStars* create(float scale);
    bool initWithTotalParticles(unsigned n) override;
};
