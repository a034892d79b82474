/*
 * Runs the ParticleStars init with twice the particles, then moves the births to the top edge and
 * pulls harder.
 */
#include "effects/ParticleStars2.h"

#include "effects/EffectsContext.h"
#include "effects/ParticlePreset.h"

using eng::Vec2;

ParticleStars2* ParticleStars2::create(float scale) {
    return effects::createScaledPreset<ParticleStars2>(kPoolSize, scale);
}

bool ParticleStars2::initWithTotalParticles(unsigned n) {
    if (!ParticleStars::initWithTotalParticles(n * 2)) return false;
    const eng::Size win = effects::windowSize();
    setDuration(eng::kParticleDurationInfinity);
    setGravity(Vec2(0, -5));
    setPosition(Vec2(win.width * 0.5f, win.height));
    setPosVar(Vec2(win.width * 0.5f, 0));
    // The base init set a life of 22, so the pool is spread over 17 s.
    setEmissionRate(static_cast<float>(getTotalParticles()) / (getLife() - 5));
    return true;
}
