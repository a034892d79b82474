#pragma once
// A curtain of stars born along the top edge that falls down the screen; twice the pool it is given.
#include "effects/ParticleStars.h"

class ParticleStars2 : public ParticleStars {
public:
    static constexpr unsigned kPoolSize = 30;
    static ParticleStars2* create(float scale);
    bool initWithTotalParticles(unsigned n) override;
};
