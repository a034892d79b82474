/*
 * Sets up an endless field of pale stars that start anywhere in the window and sink slowly. The
 * window's size is read once, during the init, so the field keeps the size it had then.
 */
#include "effects/ParticleStars.h"

#include "effects/EffectsContext.h"
#include "effects/ParticlePreset.h"

using eng::Color4F;
using eng::Vec2;

ParticleStars* ParticleStars::create(float scale) {
    return effects::createScaledPreset<ParticleStars>(kPoolSize, scale);
}

bool ParticleStars::initWithTotalParticles(unsigned n) {
    if (!ParticleSystem::initWithTotalParticles(n)) return false;
    const eng::Size win = effects::windowSize();
    setDuration(eng::kParticleDurationInfinity);
    setEmitterMode(EmitterMode::Gravity);
    setPositionType(PositionType::Free);
    // Spreads the pool over two seconds: 30 particles give 15 a second.
    setEmissionRate(static_cast<float>(n) * 0.5f);
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    // Half the window either way from the centre reaches from edge to edge.
    setPosVar(Vec2(win.width * 0.5f, win.height * 0.5f));
    // Starting from rest, a star falls 0.5 * 1 * 22 * 22 = 242 points in its life of 22 s.
    setGravity(Vec2(0, -1));
    setSpeed(0);
    setSpeedVar(0);
    setAngle(90);
    setAngleVar(12);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setLife(22);
    setLifeVar(0);
    setStartSize(12);
    setStartSizeVar(8);
    setEndSize(12);
    setEndSizeVar(8);
    setStartSpin(0);
    setStartSpinVar(0);
    setEndSpin(0);
    setEndSpinVar(0);
    setStartColor(Color4F(0.7f, 0.78f, 1, 0.5f));
    setStartColorVar(Color4F(0.41f, 0, 0.51f, 0));
    setEndColor(Color4F(0.7f, 0.78f, 1, 0.5f));
    setEndColorVar(Color4F(0.41f, 0, 0.51f, 0));
    effects::finishPreset(*this, "Images/fire.png", false);
    return true;
}
