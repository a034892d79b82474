// The particle presets: where they emit and how their bursts run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "effects/ParticleBlackHole.h"
#include "effects/ParticleBombExploding.h"
#include "effects/ParticleEffect.h"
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
}  // namespace

TEST_F(PresetTest, StarsAreBornAcrossTheWindow) {
    // The field is born anywhere in the window, the curtain along its top edge.
    struct Case {
        const char* name;
        // A function and not a finished system, so each preset is made inside the loop, when its
        // turn comes.
        std::function<ParticleSystem*()> make;
        bool fillsHeight;
    };
    const Case cases[] = {
        {"field", [] { return ParticleStars::create(0.8f); }, true},
        {"curtain", [] { return ParticleStars2::create(0.8f); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ParticleSystem* stars = k.make();
        scene()->addChild(stars);
        // Five seconds of frames let enough stars be born for their spread to mean something; the
        // count check below guards the loop against passing on a handful.
        runFrames(300);
        ASSERT_GT(stars->getParticleCount(), 10u);
        // The bounds start inside out, low at the far corner and high at zero, so the first star
        // sets both.
        Vec2 low(kWidth, kHeight), high(0, 0);
        for (unsigned i = 0; i < stars->getParticleCount(); ++i) {
            // A particle's origin is added to the system's position to get its place of birth,
            // which does not change as the star drifts.
            const Vec2 born = stars->getPosition() + stars->getParticle(i).origin;
            low = Vec2(std::min(low.x, born.x), std::min(low.y, born.y));
            high = Vec2(std::max(high.x, born.x), std::max(high.y, born.y));
        }
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.x, kWidth);
        // The outermost births must fall in the outer quarters, left of 160 and right of 480, so a
        // field bunched in the middle fails.
        EXPECT_LT(low.x, kWidth / 4);
        EXPECT_GT(high.x, kWidth * 3 / 4);
        if (k.fillsHeight) {
            EXPECT_GE(low.y, 0);
            EXPECT_LT(low.y, kHeight / 4);
            EXPECT_GT(high.y, kHeight * 3 / 4);
            EXPECT_LE(high.y, kHeight);
        } else {
            // Lowest and highest birth are both at 1136, which puts every star counted here on the
            // top edge.
            EXPECT_FLOAT_EQ(low.y, kHeight);
            EXPECT_FLOAT_EQ(high.y, kHeight);
        }
    }
}

TEST_F(PresetTest, LaserHitShowsItsWholePoolInTheFirstFrame) {
    ParticleLaserHit* spark = ParticleLaserHit::create(2);
    spark->setPosition(Vec2(300, 600));
    scene()->addChild(spark);
    runFrames(1);
    // Ten particles after a single step of 1/60 s: the spark may not build up over several frames.
    EXPECT_EQ(spark->getParticleCount(), 10u);
}

TEST_F(PresetTest, BurstsEndAndRemoveThemselves) {
    // clang-format off
    struct Case { const char* name; std::function<ParticleSystem*()> make; float mustLive, mustEnd; };
    // Each burst is still in the scene with live particles at mustLive seconds and has left it by
    // mustEnd. For Hit that is frame 18 and frame 30.
    const Case cases[] = {
        {"Bomb", [] { return ParticleBombExploding::create(); }, 1.4f, 4.1f},
        {"Effect", [] { return ParticleEffect::create(); }, 0.6f, 0.9f},
        {"Hit", [] { return ParticleHit::create(); }, 0.3f, 0.5f},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The burst takes itself out of the scene, so this reference keeps it alive for the parent
        // check after the end.
        eng::RefPtr<ParticleSystem> ps(k.make());
        scene()->addChild(ps.get());
        const int live = static_cast<int>(k.mustLive * 60), end = static_cast<int>(k.mustEnd * 60);
        runFrames(live);
        EXPECT_EQ(ps->getParent(), scene());
        EXPECT_GT(ps->getParticleCount(), 0u);
        // Only the remaining frames are run, so the total since the start is end.
        runFrames(end - live);
        EXPECT_EQ(ps->getParent(), nullptr);
    }
}

TEST_F(PresetTest, StarFieldsKeepRunning) {
    ParticleStars* stars = ParticleStars::create(0.8f);
    ParticleBlackHole* hole = ParticleBlackHole::create();
    scene()->addChild(stars);
    scene()->addChild(hole);
    // Ten seconds, more than twice the time the longest burst above is given to end.
    runFrames(600);
    EXPECT_EQ(stars->getParent(), scene());
    EXPECT_EQ(hole->getParent(), scene());
    EXPECT_TRUE(stars->isActive());
    // The count shows that the hole is still full of particles, not merely attached to the scene.
    EXPECT_GT(hole->getParticleCount(), 1000u);
}
