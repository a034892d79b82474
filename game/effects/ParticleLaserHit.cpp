/*
 * Sets up a brief blue burst scattered up to 12 points sideways and 16 up or down around its
 * position.
 */
#include "effects/ParticleLaserHit.h"

#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

// The scale is applied after the init, which writes fixed sizes: with 2 the start size 50 becomes
// 100 while its variance stays 30.
ParticleLaserHit* ParticleLaserHit::create(float scale) {
    return effects::createScaledPreset<ParticleLaserHit>(kPoolSize, scale);
}

bool ParticleLaserHit::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    setDuration(0.05f);
    setEmitterMode(EmitterMode::Gravity);
    setPositionType(PositionType::Free);
    setPosVar(Vec2(12, 16));
    setGravity(Vec2(0, 0));
    setSpeed(0);
    // Around a mean of 0 the speed runs from -100 to 100, and a negative one sends the spark
    // against its angle.
    setSpeedVar(100);
    setAngle(105);
    setAngleVar(350);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setLife(0);
    setLifeVar(0.5f);
    // A life of 0 makes the rate endless: the whole pool comes out in the first frame.
    setEmissionRate(effects::ratePerLife(n, getLife()));
    setStartSize(50);
    setStartSizeVar(30);
    setEndSize(60);
    setEndSizeVar(0);
    setStartSpin(0);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(0);
    setStartColor(Color4F(0, 0.2f, 0.8f, 1));
    setStartColorVar(Color4F(0.2f, 0.2f, 0.1f, 0));
    setEndColor(Color4F(0.1f, 0.1f, 0.1f, 1));
    setEndColorVar(Color4F(0, 0, 0, 0));
    effects::finishPreset(*this, "Images/fire.png", true);
    return true;
}
