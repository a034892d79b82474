/*
 * Sets up an endless radial emitter at the centre of the window. Particles start 240 to 660 points
 * out and are drawn in to radius 0 over a life of 6 to 8 seconds, turning as they go. The base
 * class must set up its pool before any value is written.
 */
#include "effects/ParticleBlackHole.h"

#include "effects/EffectsContext.h"
#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

ParticleBlackHole* ParticleBlackHole::create() { return effects::createPreset<ParticleBlackHole>(kPoolSize); }

bool ParticleBlackHole::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    const eng::Size win = effects::windowSize();
    setDuration(eng::kParticleDurationInfinity);
    setEmitterMode(EmitterMode::Radius);
    setPositionType(PositionType::Free);
    // The 7 matches the mean life below, so about n particles are alive once it settles; change
    // both together.
    setEmissionRate(static_cast<float>(n) / 7.0f);
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    setPosVar(Vec2(0, 0));
    setGravity(Vec2(0, 0));
    setSpeed(0);
    setSpeedVar(0);
    setAngle(61);
    setAngleVar(269);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setStartRadius(450);
    setStartRadiusVar(210);
    setEndRadius(0);
    setEndRadiusVar(0);
    // Over 7 seconds this makes 252 degrees, about 0.7 of a turn.
    setRotatePerSecond(36);
    setRotatePerSecondVar(0);
    setLife(7);
    setLifeVar(1);
    setStartSize(2);
    setStartSizeVar(12);
    setEndSize(4);
    setEndSizeVar(0);
    setStartSpin(-352);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(1249);
    setStartColor(Color4F(0.7f, 0.7f, 1, 0.5f));
    setStartColorVar(Color4F(0.4f, 0, 0.21f, 0));
    setEndColor(Color4F(0.5f, 0.5f, 1, 0.5f));
    setEndColorVar(Color4F(0, 0, 0.51f, 0));
    effects::finishPreset(*this, "Images/fire.png", false);
    return true;
}
