/*
 * Sets up a short burst of very large particles scattered up to 240 by 360 points either side of
 * the emitter. They start at rest and only gravity moves them, about 160 points down in 2 seconds.
 * Emission lasts 1.5 seconds and the longest life is 2.5, so the last are gone after about 4.
 */
#include "effects/ParticleBombExploding.h"

#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

ParticleBombExploding* ParticleBombExploding::create() {
    return effects::createPreset<ParticleBombExploding>(kPoolSize);
}

bool ParticleBombExploding::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    setDuration(1.5f);
    setEmitterMode(EmitterMode::Gravity);
    setPositionType(PositionType::Free);
    // Reads the duration set above, so that must come first.
    setEmissionRate(static_cast<float>(n) / getDuration());
    setPosVar(Vec2(240, 360));
    setGravity(Vec2(0, -80));
    setSpeed(0);
    setSpeedVar(0);
    setAngle(0);
    setAngleVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setLife(2);
    setLifeVar(0.5f);
    setStartSize(640);
    setStartSizeVar(0);
    setEndSize(560);
    setEndSizeVar(0);
    setStartSpin(0);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(0);
    setStartColor(Color4F(1, 0.8f, 0.6f, 1));
    setStartColorVar(Color4F(0, 0, 0.2f, 0));
    setEndColor(Color4F(1, 0.67f, 0.6f, 0.1f));
    setEndColorVar(Color4F(0, 0, 0.51f, 0));
    effects::finishPreset(*this, "Images/fire.png", true);
    return true;
}
