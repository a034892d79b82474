/*
 * Sets up a flash of streaks flying out in all directions. Speeds of 170 to 530 over a life of 0.7
 * seconds carry them about 119 to 371 points, in straight lines since nothing accelerates them.
 */
#include "effects/ParticleEffect.h"

#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

ParticleEffect* ParticleEffect::create() { return effects::createPreset<ParticleEffect>(kPoolSize); }

bool ParticleEffect::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    setDuration(0.08f);
    setEmitterMode(EmitterMode::Gravity);
    setPositionType(PositionType::Free);
    // The whole pool goes out within the duration, which must be set first: 40 particles over 0.08
    // seconds is 500 a second.
    setEmissionRate(static_cast<float>(n) / getDuration());
    setPosVar(Vec2(0, 0));
    setGravity(Vec2(0, 0));
    setSpeed(350);
    setSpeedVar(180);
    setAngle(0);
    setAngleVar(360);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setLife(0.7f);
    setLifeVar(0);
    setStartSize(16);
    setStartSizeVar(0);
    setEndSize(20);
    setEndSizeVar(0);
    setStartSpin(0);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(0);
    setStartColor(Color4F(1, 1, 1, 1));
    setStartColorVar(Color4F(0.5f, 0.5f, 1, 0));
    setEndColor(Color4F(0.7f, 0.78f, 1, 0.5f));
    setEndColorVar(Color4F(0, 0, 0.6f, 0));
    effects::finishPreset(*this, "Images/line.png", false);
    return true;
}
