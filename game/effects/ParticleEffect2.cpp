/*
 * Sets up a one-shot burst of line sparks that leave a single point at equal speed and are bent
 * sideways into a swirl. create takes a system from the preset's pool, and the init gives it its
 * values.
 */
#include "effects/ParticleEffect2.h"

#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

ParticleEffect2* ParticleEffect2::create() { return effects::createPreset<ParticleEffect2>(kPoolSize); }

bool ParticleEffect2::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    setDuration(0.01f);
    setEmitterMode(EmitterMode::Gravity);
    setPositionType(PositionType::Free);
    // The duration must be set before this, as the rate is read from it: 30 particles over 0.01 s
    // give 3000 a second.
    setEmissionRate(static_cast<float>(n) / getDuration());
    setPosVar(Vec2(0, 0));
    setGravity(Vec2(0, 0));
    setSpeed(150);
    setSpeedVar(0);
    setAngle(360);
    setAngleVar(360);
    setTangentialAccel(2000);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setLife(0.55f);
    setLifeVar(0.05f);
    setStartSize(32);
    setStartSizeVar(0);
    setEndSize(24);
    setEndSizeVar(0);
    setStartSpin(0);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(0);
    setStartColor(Color4F(1, 1, 1, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setEndColor(Color4F(1, 1, 1, 1));
    setEndColorVar(Color4F(0, 0, 0.6f, 0));
    effects::finishPreset(*this, "Images/line.png", false);
    return true;
}
