// The nine particle presets: their emitters and how their bursts run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "effects/ParticleBlackHole.h"
#include "effects/ParticleBombExploding.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "effects/ParticleLaserHit.h"
#include "effects/ParticleStars.h"
#include "effects/ParticleStars2.h"
#include "effects_fixture.h"

using effects_test::EffectsEngine;
using eng::ParticleSystem;
using eng::Vec2;

namespace {

class PresetTest : public EffectsEngine {};

using Mode = ParticleSystem::EmitterMode;
using Type = ParticleSystem::PositionType;

struct PresetCase {
    const char* name;
    std::function<ParticleSystem*()> make;
    unsigned pool;
    const char* texture;
    bool additive;
    float duration;
    Mode mode;
    Type type;
    float rate;
    float life, lifeVar;
    float startSize, startSizeVar, endSize, endSizeVar;
    float angle, angleVar;
    Vec2 gravity;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<PresetCase> presetCases() {
    return {
        {"Effect", [] { return ParticleEffect::create(); }, 300, "Images/line.png", false, 0.08f, Mode::Gravity,
         Type::Free, 3750, 0.7f, 0, 16, 0, 20, 0, 0, 360, Vec2(0, 0)},
        {"Effect2", [] { return ParticleEffect2::create(); }, 30, "Images/line.png", false, 0.01f, Mode::Gravity,
         Type::Free, 3000, 0.55f, 0.05f, 32, 0, 24, 0, 360, 360, Vec2(0, 0)},
        {"Exploding", [] { return ParticleExploding::create(); }, 3, "Images/fire.png", true, 0.01f, Mode::Gravity,
         Type::Free, 300, 1.2f, 0.5f, 128, 0, 64, 0, 0, 0, Vec2(0, 0)},
        {"Hit", [] { return ParticleHit::create(); }, 2, "Images/fire.png", true, 0.01f, Mode::Gravity, Type::Relative,
         200, 0.4f, 0, 128, 0, 64, 0, 0, 0, Vec2(0, 0)},
        {"Bomb", [] { return ParticleBombExploding::create(); }, 15, "Images/fire.png", true, 1.5f, Mode::Gravity,
         Type::Free, 10, 2, 0.5f, 640, 0, 560, 0, 0, 0, Vec2(0, -80)},
        {"LaserHit(2)", [] { return ParticleLaserHit::create(2); }, 10, "Images/fire.png", true, 0.05f, Mode::Gravity,
         Type::Free, kInf, 0, 0.5f, 100, 30, 120, 0, 105, 350, Vec2(0, 0)},
        {"Stars(0.7)", [] { return ParticleStars::create(0.7f); }, 30, "Images/fire.png", false, -1, Mode::Gravity,
         Type::Free, 15, 22, 0, 12 * 0.7f, 8, 12 * 0.7f, 8, 90, 12, Vec2(0, -1)},
        {"Stars2(0.7)", [] { return ParticleStars2::create(0.7f); }, 60, "Images/fire.png", false, -1, Mode::Gravity,
         Type::Free, 60.0f / 17, 22, 0, 12 * 0.7f, 8, 12 * 0.7f, 8, 90, 12, Vec2(0, -5)},
        {"BlackHole", [] { return ParticleBlackHole::create(); }, 1769, "Images/fire.png", false, -1, Mode::Radius,
         Type::Free, 1769 / 7.0f, 7, 1, 2, 12, 4, 0, 61, 269, Vec2(0, 0)},
    };
}

}  // namespace

TEST_F(PresetTest, EmittersMatchTheirTables) {
    for (const PresetCase& k : presetCases()) {
        SCOPED_TRACE(k.name);
        eng::RefPtr<ParticleSystem> ps(k.make());
        ASSERT_TRUE(ps);
        EXPECT_EQ(ps->getTotalParticles(), k.pool);
        ASSERT_TRUE(ps->getTexture());
        EXPECT_EQ(ps->getTexture()->getKey(), k.texture);
        EXPECT_EQ(ps->isBlendAdditive(), k.additive);
        if (k.additive) {
            EXPECT_EQ(ps->getBlendFunc(), eng::blend::additive());
        } else {
            EXPECT_EQ(ps->getBlendFunc(), ps->getTexture()->normalBlend());
        }
        EXPECT_FLOAT_EQ(ps->getDuration(), k.duration);
        EXPECT_EQ(ps->getEmitterMode(), k.mode);
        EXPECT_EQ(ps->getPositionType(), k.type);
        if (std::isinf(k.rate)) {
            EXPECT_TRUE(std::isinf(ps->getEmissionRate()));
        } else {
            EXPECT_NEAR(ps->getEmissionRate(), k.rate, k.rate * 1e-5f);
        }
        EXPECT_FLOAT_EQ(ps->getLife(), k.life);
        EXPECT_FLOAT_EQ(ps->getLifeVar(), k.lifeVar);
        EXPECT_FLOAT_EQ(ps->getStartSize(), k.startSize);
        EXPECT_FLOAT_EQ(ps->getStartSizeVar(), k.startSizeVar);
        EXPECT_FLOAT_EQ(ps->getEndSize(), k.endSize);
        EXPECT_FLOAT_EQ(ps->getEndSizeVar(), k.endSizeVar);
        EXPECT_FLOAT_EQ(ps->getAngle(), k.angle);
        EXPECT_FLOAT_EQ(ps->getAngleVar(), k.angleVar);
        EXPECT_EQ(ps->getGravity(), k.gravity);
        EXPECT_TRUE(ps->isAutoRemoveOnFinish());
    }
}

TEST_F(PresetTest, ParticularValues) {
    eng::RefPtr<ParticleStars2> curtain(ParticleStars2::create(0.8f));
    EXPECT_EQ(curtain->getPosition(), Vec2(320, 1136));
    EXPECT_EQ(curtain->getPosVar(), Vec2(320, 0));
    eng::RefPtr<ParticleStars> field(ParticleStars::create(0.8f));
    EXPECT_EQ(field->getPosition(), Vec2(320, 568));
    EXPECT_EQ(field->getPosVar(), Vec2(320, 568));
    EXPECT_EQ(field->getStartColorVar(), eng::Color4F(0.41f, 0, 0.51f, 0));

    eng::RefPtr<ParticleBlackHole> hole(ParticleBlackHole::create());
    EXPECT_FLOAT_EQ(hole->getStartRadius(), 450);
    EXPECT_FLOAT_EQ(hole->getStartRadiusVar(), 210);
    EXPECT_FLOAT_EQ(hole->getEndRadius(), 0);
    EXPECT_FLOAT_EQ(hole->getRotatePerSecond(), 36);
    EXPECT_FLOAT_EQ(hole->getStartSpin(), -352);
    EXPECT_FLOAT_EQ(hole->getEndSpinVar(), 1249);
    EXPECT_EQ(hole->getPosition(), Vec2(320, 568));

    eng::RefPtr<ParticleEffect2> swirl(ParticleEffect2::create());
    EXPECT_FLOAT_EQ(swirl->getTangentialAccel(), 2000);
    EXPECT_FLOAT_EQ(swirl->getSpeed(), 150);
    eng::RefPtr<ParticleEffect> sparks(ParticleEffect::create());
    EXPECT_FLOAT_EQ(sparks->getSpeed(), 350);
    EXPECT_FLOAT_EQ(sparks->getSpeedVar(), 180);
    EXPECT_EQ(sparks->getStartColorVar(), eng::Color4F(0.5f, 0.5f, 1, 0));
    eng::RefPtr<ParticleBombExploding> bomb(ParticleBombExploding::create());
    EXPECT_EQ(bomb->getPosVar(), Vec2(240, 360));
    eng::RefPtr<ParticleLaserHit> laser(ParticleLaserHit::create(1));
    EXPECT_EQ(laser->getPosVar(), Vec2(12, 16));
    EXPECT_FLOAT_EQ(laser->getSpeedVar(), 100);
    EXPECT_EQ(laser->getEndColor(), eng::Color4F(0.1f, 0.1f, 0.1f, 1));
}

TEST_F(PresetTest, LaserHitShowsItsWholePoolInTheFirstFrame) {
    ParticleLaserHit* spark = ParticleLaserHit::create(2);
    spark->setPosition(Vec2(300, 600));
    scene()->addChild(spark);
    runFrames(1);
    EXPECT_EQ(spark->getParticleCount(), 10u);
}

TEST_F(PresetTest, BurstsEndAndRemoveThemselves) {
    // clang-format off
    struct Case { const char* name; std::function<ParticleSystem*()> make; float mustLive, mustEnd; };
    const Case cases[] = {
        {"Bomb", [] { return ParticleBombExploding::create(); }, 1.4f, 4.1f},
        {"Effect", [] { return ParticleEffect::create(); }, 0.6f, 0.9f},
        {"Hit", [] { return ParticleHit::create(); }, 0.3f, 0.5f},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        eng::RefPtr<ParticleSystem> ps(k.make());
        scene()->addChild(ps.get());
        const int live = static_cast<int>(k.mustLive * 60), end = static_cast<int>(k.mustEnd * 60);
        runFrames(live);
        EXPECT_EQ(ps->getParent(), scene());
        EXPECT_GT(ps->getParticleCount(), 0u);
        runFrames(end - live);
        EXPECT_EQ(ps->getParent(), nullptr);
    }
}

TEST_F(PresetTest, StarFieldsKeepRunning) {
    ParticleStars* stars = ParticleStars::create(0.8f);
    ParticleBlackHole* hole = ParticleBlackHole::create();
    scene()->addChild(stars);
    scene()->addChild(hole);
    runFrames(600);
    EXPECT_EQ(stars->getParent(), scene());
    EXPECT_EQ(hole->getParent(), scene());
    EXPECT_TRUE(stars->isActive());
    EXPECT_GT(hole->getParticleCount(), 1000u);
}
