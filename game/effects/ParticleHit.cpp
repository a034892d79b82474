/*
 * Sets up a short, still glow: the particles are born on one point without speed or acceleration,
 * shrink from 128 to 64 and fade over 0.4 s. create draws the system from the preset's pool.
 */
#include "effects/ParticleHit.h"

#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

ParticleHit* ParticleHit::create() { return effects::createPreset<ParticleHit>(kPoolSize); }

bool ParticleHit::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    setDuration(0.01f);
    setEmitterMode(EmitterMode::Gravity);
    setPositionType(PositionType::Relative);
    // Reads the duration set above, so that call must come first; 2 particles over 0.01 s make a
    // rate of 200 a second.
    setEmissionRate(static_cast<float>(n) / getDuration());
    setPosVar(Vec2(0, 0));
    setGravity(Vec2(0, 0));
    setSpeed(0);
    setSpeedVar(0);
    setAngle(0);
    setAngleVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setLife(0.4f);
    setLifeVar(0);
    setStartSize(128);
    setStartSizeVar(0);
    setEndSize(64);
    setEndSizeVar(0);
    setStartSpin(0);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(0);
    setStartColor(Color4F(0.8f, 0.8f, 1, 1));
    setStartColorVar(Color4F(0, 0, 0.2f, 0));
    setEndColor(Color4F(0.6f, 0.67f, 0.8f, 0.2f));
    setEndColorVar(Color4F(0, 0, 0.51f, 0));
    effects::finishPreset(*this, "Images/fire.png", true);
    return true;
}
