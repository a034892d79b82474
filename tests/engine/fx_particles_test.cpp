// Emitter behaviour of the quad particle system and its batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// As an emission rate this makes the first update fill the whole pool, so a test can start from a
// known particle count.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A system that is not on a running scene; tests drive update() by hand.
RefPtr<ParticleSystem> makeSystem(unsigned pool, float rate, float life, float duration = -1) {
    RefPtr<ParticleSystem> s(ParticleSystem::createWithTotalParticles(pool));
    s->setEmissionRate(rate);
    s->setLife(life);
    // The default of -1 leaves emission open-ended; the positive values that tests pass are
    // seconds, after which the system turns inactive.
    s->setDuration(duration);
    // Equal start and end sizes hold the quad size constant over a particle's life, so a test that
    // needs spread or another size overrides these two.
    s->setStartSize(4);
    s->setEndSize(4);
    return s;
}

void run(ParticleSystem* s, float seconds, float dt = kFrame) {
    // The quotient is rounded because float division can land a hair below the whole number: 0.25
    // / kFrame stands for 15 frames, and truncation could make it 14.
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) s->update(dt);
}

// The midpoint of two opposite corners is the centre whatever the size or rotation of the quad.
Vec2 quadCentre(const Quad& q) { return {(q.bl.x + q.tr.x) * 0.5f, (q.bl.y + q.tr.y) * 0.5f}; }

Vec2 firstParticleInWorld(ParticleSystem* s) {
    Quad q;
    // EXPECT is needed here, since gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns one. Room for one quad is enough because the callers use a
    // pool of one.
    EXPECT_EQ(s->fillQuads(&q, 1, s->nodeToWorldTransform()), 1u);
    return quadCentre(q);
}

}  // namespace

TEST(ParticleSystemPool, RejectsEmptyPoolAndKeepsCountsWithinIt) {
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(0), nullptr);
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(1u << 30), nullptr);  // refused, not attempted
    // One second at rate 1000 asks for 1000 births, and a life of 10 rules out deaths, so the
    // count stops at 50 only because the pool is full.
    auto s = makeSystem(50, 1000, 10);
    EXPECT_EQ(s->getTotalParticles(), 50u);
    run(s.get(), 1.0f);
    EXPECT_EQ(s->getParticleCount(), 50u);
    EXPECT_TRUE(s->isFull());
    s->setTotalParticles(500);  // never beyond what was allocated
    EXPECT_EQ(s->getTotalParticles(), 50u);
}

TEST(ParticleSystemEmission, RateLimitedCountFollowsRateOverTime) {
    // clang-format off
    struct Case { float rate; float seconds; float dt; unsigned expected; };
    // Expected is rate times seconds. In the last row a frame earns only about 0.06 of a particle
    // (60 / 17 / 60), so fractions must carry over from frame to frame: 1020 frames add up to 60
    // births, whereas rounding each frame down would give none.
    const Case cases[] = {
        {10, 1.0f, kFrame, 10}, {30, 2.0f, kFrame, 60}, {120, 0.5f, 1.0f / 30, 60},
        {60.0f / 17.0f, 17.0f, kFrame, 60},  // the falling star curtain's rate
    };
    // clang-format on
    for (const Case& c : cases) {
        // The pool of 1000 and the life of 1000 seconds are out of reach in every case, so the
        // live count equals the number of births.
        auto s = makeSystem(1000, c.rate, 1000);
        run(s.get(), c.seconds, c.dt);
        // The tolerance of one covers a carried fraction that ends just under or over a whole
        // particle.
        EXPECT_NEAR(s->getParticleCount(), c.expected, 1) << "rate " << c.rate;
    }
}

TEST(ParticleSystemEmission, InfiniteRateEmitsWholePoolInFirstFrame) {
    auto s = makeSystem(10, kInf, 0, 0.05f);
    s->setLifeVar(0.5f);  // lives drawn in -0.5..0.5, negative ones count as 0
    // Particles drawn with a life of 0 still count, and still get a quad, in the frame of their
    // birth; they are not dropped before being shown once.
    s->update(kFrame);
    EXPECT_EQ(s->getParticleCount(), 10u);
    std::vector<Quad> quads(10);
    EXPECT_EQ(s->fillQuads(quads.data(), quads.size(), s->nodeToWorldTransform()), 10u);
    for (unsigned i = 0; i < 10; ++i) EXPECT_GE(s->getParticle(i).timeToLive, 0.0f);
    // Births end at about 0.05 s and the longest life is 0.5 s, so 0.6 s is enough for both the
    // emitter and its last particle to finish.
    run(s.get(), 0.6f);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0u);
}

TEST(ParticleSystemLifetime, DurationEndStopsThenAutoRemovesAfterLastParticle) {
    RefPtr<Node> parent(Node::create());
    // Emission lasts 0.2 s and each particle lives 0.5 s, so the first deaths fall near 0.5 s and
    // the last near 0.7 s. The runs below stop at 0.25, 0.45 and 0.85 s, on either side of that
    // span.
    auto s = makeSystem(100, 100, 0.5f, 0.2f);
    s->setAutoRemoveOnFinish(true);
    // The local RefPtr holds its own reference, so the system can still be inspected after it has
    // detached itself from the parent.
    parent->addChild(s.get());

    run(s.get(), 0.25f);
    EXPECT_FALSE(s->isActive());
    EXPECT_GT(s->getParticleCount(), 0u);
    // Being inactive is not enough for removal: the system must stay attached while live particles
    // remain to be drawn.
    EXPECT_EQ(s->getParent(), parent.get());

    unsigned atStop = s->getParticleCount();
    run(s.get(), 0.2f);  // no more emission after the stop
    EXPECT_LE(s->getParticleCount(), atStop);
    EXPECT_EQ(s->getParent(), parent.get());

    run(s.get(), 0.4f);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(ParticleSystemLifetime, WithoutAutoRemoveStaysAndResetRestarts) {
    RefPtr<Node> parent(Node::create());
    auto s = makeSystem(100, 100, 0.1f, 0.1f);
    parent->addChild(s.get());
    // One second far exceeds 0.1 s of emission plus 0.1 s of life, so the system is finished, yet
    // it stays attached because removal was not asked for.
    run(s.get(), 1.0f);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_EQ(s->getParent(), parent.get());

    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    // Three frames at 100 per second make about five particles, which shows that the reset
    // restarted births and not just the active flag.
    run(s.get(), 0.05f);
    EXPECT_GT(s->getParticleCount(), 0u);
    s->stopSystem();
    unsigned n = s->getParticleCount();
    s->update(kFrame);
    // After a stop the count may hold or fall through deaths, but it must not rise.
    EXPECT_LE(s->getParticleCount(), n);
}

TEST(ParticleSystemMotion, RadiusModeKeepsParticlesOnTheCircle) {
    auto s = makeSystem(20, kInf, 4);
    s->setEmitterMode(ParticleSystem::EmitterMode::Radius);
    s->setSourcePosition(Vec2(10, -5));
    s->setStartRadius(100);
    // With equal start and end radius the distance stays at 100 for life, so any drift in the
    // check below comes from the motion itself.
    s->setEndRadius(100);
    s->setRotatePerSecond(90);
    s->setAngleVar(180);
    // A zero step gives birth to the pool without ageing or moving it, so the angles collected
    // next are the birth angles. Life is 4 s and the run 1 s, so no particle dies and index i
    // means the same particle before and after.
    s->update(0);
    std::vector<float> angles;
    for (unsigned i = 0; i < s->getParticleCount(); ++i) angles.push_back(s->getParticle(i).angle);
    run(s.get(), 1.0f);
    ASSERT_EQ(s->getParticleCount(), 20u);
    for (unsigned i = 0; i < 20; ++i) {
        const auto& p = s->getParticle(i);
        EXPECT_NEAR((p.pos - Vec2(10, -5)).length(), 100.0f, 0.01f);
        EXPECT_NEAR(p.angle - angles[i], kPi / 2, 1e-3f);  // 90 degrees in one second
    }
}

TEST(ParticleSystemMotion, RadiusModeShrinksTowardEndRadius) {
    auto s = makeSystem(5, kInf, 2);
    s->setEmitterMode(ParticleSystem::EmitterMode::Radius);
    s->setStartRadius(200);
    s->setEndRadius(0);
    s->update(0);
    run(s.get(), 1.0f);
    // The radius goes from 200 to 0 over a life of 2 s, so halfway through, at 1 s, it is 100. No
    // source position is set, so the length of the position is the radius.
    for (unsigned i = 0; i < s->getParticleCount(); ++i) EXPECT_NEAR(s->getParticle(i).pos.length(), 100.0f, 0.5f);
}

TEST(ParticleSystemMotion, GravityModeIntegratesSpeedAndGravity) {
    auto s = makeSystem(1, kInf, 10);
    s->setSpeed(100);
    s->setAngle(90);
    s->setGravity(Vec2(0, -100));
    s->update(0);
    // The fine step keeps integration error below the tolerance. Stepwise integration is off by
    // about g t dt / 2: 0.05 at a step of 0.001, but 0.83 at kFrame, which would exceed 0.5. The
    // exact height is 100 - 50 = 50.
    run(s.get(), 1.0f, 0.001f);
    // y = v t - g t^2 / 2
    EXPECT_NEAR(s->getParticle(0).pos.y, 50.0f, 0.5f);
    EXPECT_NEAR(s->getParticle(0).pos.x, 0.0f, 1e-3f);
}

TEST(ParticleSystemPositionType, LiveParticlesFollowParentOrEmitterByType) {
    using PT = ParticleSystem::PositionType;
    // clang-format off
    struct Case { PT type; Vec2 expected; };
    // clang-format on
    // Parent moves by (50, 0), then the emitter moves within it by (0, 30).
    const Case cases[] = {
        {PT::Free, Vec2(100, 100)},
        {PT::Relative, Vec2(150, 100)},
        {PT::Grouped, Vec2(150, 130)},
    };
    // A pool of one with a life of 10 s means both measurements see the same particle, born at the
    // emitter's first place. Free ignores both moves, Relative takes only the parent's 50 in x,
    // and Grouped also takes the emitter's 30 in y.
    for (const Case& c : cases) {
        RefPtr<Node> parent(Node::create());
        auto s = makeSystem(1, kInf, 10);
        s->setPositionType(c.type);
        s->setPosition(Vec2(100, 100));
        parent->addChild(s.get());
        s->update(kFrame);
        // Before anything moves, all three types must agree on the world position; they differ
        // only in what happens to particles already alive.
        EXPECT_EQ(firstParticleInWorld(s.get()), Vec2(100, 100));

        parent->setPosition(Vec2(50, 0));
        s->setPosition(Vec2(100, 130));
        // Both moves come before this update, so the system has to account for them together for a
        // particle that was born earlier.
        s->update(kFrame);
        Vec2 at = firstParticleInWorld(s.get());
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << int(c.type);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << int(c.type);
    }
}

TEST(ParticleSystemVariance, ValuesStayWithinValuePlusMinusVarianceAndSpreadBothWays) {
    // A fixed seed makes the draws repeatable, so the checks on the extremes below cannot fail by
    // chance from one run to the next.
    srand48(1234);
    auto s = makeSystem(2000, kInf, 2);
    s->setLifeVar(0.5f);
    s->setStartSize(50);
    s->setStartSizeVar(30);
    s->setSpeed(100);
    s->setSpeedVar(40);
    s->setPosVar(Vec2(24, 12));
    s->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    s->setStartColorVar(Color4F(0.2f, 0, 0, 0));
    // With a zero step the values read below are still the ones drawn at birth, before any ageing,
    // growth or movement.
    s->update(0);
    ASSERT_EQ(s->getParticleCount(), 2000u);
    float lifeMin = 1e9f, lifeMax = -1e9f, sizeMin = 1e9f, sizeMax = -1e9f;
    for (unsigned i = 0; i < 2000; ++i) {
        const auto& p = s->getParticle(i);
        lifeMin = std::min(lifeMin, p.timeToLive);
        lifeMax = std::max(lifeMax, p.timeToLive);
        sizeMin = std::min(sizeMin, p.size);
        sizeMax = std::max(sizeMax, p.size);
        float speed = p.dir.length();
        // Speed is 100 plus or minus 40, read back as the length of the velocity; the small slack
        // absorbs rounding in the direction vector.
        EXPECT_TRUE(speed >= 60 - 1e-3f && speed <= 140 + 1e-3f) << speed;
        // Position variance applies to each axis separately, so births fill a box, not a circle.
        EXPECT_LE(std::fabs(p.pos.x), 24.0f);
        EXPECT_LE(std::fabs(p.pos.y), 12.0f);
        EXPECT_TRUE(p.color.r >= 0.3f - 1e-5f && p.color.r <= 0.7f + 1e-5f);
        EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    }
    EXPECT_GE(lifeMin, 1.5f);
    EXPECT_LE(lifeMax, 2.5f);
    EXPECT_LT(lifeMin, 1.55f);  // r reaches toward -1 as well as +1
    EXPECT_GT(lifeMax, 2.45f);
    // Size ranges over 20 to 80. With 2000 samples about one in thirty should fall under 22 and as
    // many above 78, so a missing tail means that the draw does not cover the full range.
    EXPECT_LT(sizeMin, 22.0f);
    EXPECT_GT(sizeMax, 78.0f);
}

TEST(ParticleSystemVariance, SeededRunsRepeat) {
    auto burst = [](long seed) {
        srand48(seed);
        auto s = makeSystem(50, kInf, 1);
        s->setLifeVar(0.5f);
        s->setAngleVar(360);
        s->setSpeed(100);
        s->setSpeedVar(50);
        // The shortest possible life is 0.5 s, so after 0.3 s all 50 particles are alive and both
        // lists have the same length.
        run(s.get(), 0.3f);
        std::vector<float> xs;
        for (unsigned i = 0; i < s->getParticleCount(); ++i) xs.push_back(s->getParticle(i).pos.x);
        return xs;
    };
    EXPECT_EQ(burst(99), burst(99));
    // A different seed must change the result; otherwise the equality above would also hold for a
    // system that ignored the seed.
    EXPECT_NE(burst(99), burst(100));
}

// Births take lrand48's own numbers and leave its stream where that many calls would leave it,
// so a seeded game (and its replays) cannot tell the difference.
TEST(ParticleSystemVariance, BirthsDrawTheLibraryStreamAndLeaveItWhereItsCallsWould) {
    srand48(5);
    auto s = makeSystem(3, kInf, 2);
    s->setLifeVar(1.5f);
    s->update(0);
    // This is the first number after three births, kept to be compared with the plain call
    // sequence replayed from the same seed.
    const long next = lrand48();

    // Gravity mode: life, origin x and y, two colours, two sizes, two spins, angle, speed,
    // radial and tangential acceleration.
    constexpr unsigned kPerBirth = 19;
    srand48(5);
    std::vector<long> numbers;
    for (unsigned i = 0; i < 3 * kPerBirth; ++i) numbers.push_back(lrand48());
    // After 3 * 19 = 57 plain calls, the 58th must equal the saved number. A birth that drew one
    // value more or fewer would shift the stream and fail here.
    EXPECT_EQ(lrand48(), next);
    for (unsigned i = 0; i < 3; ++i) {
        // Life is the first draw of a birth, at index 0, 19 and 38. lrand48 returns 0 to 2^31 - 1,
        // so dividing by 2^30 and subtracting 1 maps it to -1 up to just under 1: 1610612736 gives
        // 0.5, hence a life of 2.75. Dividing in double and narrowing last matters because the
        // comparison is exact.
        const float r = static_cast<float>(static_cast<double>(numbers[size_t{i} * kPerBirth]) / 1073741824.0 - 1.0);
        EXPECT_EQ(s->getParticle(i).timeToLive, std::max(0.0f, 2.0f + 1.5f * r)) << i;
    }
}

// The pool is advanced in whole groups of slots: a pool of any size must behave exactly like a
// larger one limited to the same count (spare slots never leak into live ones, deaths refill
// the same slots), in both emitter modes.
TEST(ParticleSystemPool, PoolsOfAnySizeMatchALargerPoolLimitedToThem) {
    NullRenderDevice device;
    Renderer renderer(&device);
    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<Texture> tex(Texture::createWithData(white, 1, 1, true));
    auto configure = [&](ParticleSystem* s, bool radius) {
        s->setTexture(tex.get());
        s->setLifeVar(0.08f);
        s->setAngleVar(180);
        s->setStartColorVar(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
        // End colour, and end radius in radius mode, get no variance, so every particle has the
        // same known targets for the checks in the loop below.
        s->setEndColor(Color4F(0, 0.2f, 1, 0));
        s->setEndSizeVar(3);
        s->setStartSpinVar(90);
        if (radius) {
            s->setEmitterMode(ParticleSystem::EmitterMode::Radius);
            s->setStartRadius(40);
            s->setEndRadius(5);
            s->setRotatePerSecond(200);
        } else {
            s->setSpeed(80);
            s->setTangentialAccel(300);
            s->setGravity(Vec2(0, -50));
        }
    };
    auto snapshots = [&](unsigned allocated, unsigned pool, bool radius) {
        // Reseeding on each call gives both systems the same random numbers, so a difference can
        // only come from the allocated size.
        srand48(21);
        RefPtr<ParticleSystem> s(ParticleSystem::createWithTotalParticles(allocated));
        s->setEmissionRate(60);
        // With a life variance of 0.08 particles last 0.02 to 0.18 s, so within 40 frames many die
        // and their slots are reused. At 60 births a second about six are alive on average, which
        // keeps the smaller pools full.
        s->setLife(0.1f);
        s->setDuration(-1);
        s->setStartSize(4);
        s->setEndSize(4);
        s->setTotalParticles(pool);
        configure(s.get(), radius);
        std::vector<float> seen;
        std::vector<Quad> quads(pool);
        for (int frame = 0; frame < 40; ++frame) {
            s->update(kFrame);
            const size_t n = s->fillQuads(quads.data(), quads.size(), AffineTransform::identity());
            // The live count is recorded too, so two runs that differ in length or in births per
            // frame cannot compare equal.
            seen.push_back(static_cast<float>(n));
            for (size_t i = 0; i < n; ++i) {
                const auto p = s->getParticle(static_cast<unsigned>(i));
                // Each particle still heads for the end values it was born with, whichever
                // slot it has been moved to.
                EXPECT_NEAR(p.color.a + p.deltaColor.a * p.timeToLive, 0.0f, 1e-3f);
                EXPECT_NEAR(p.color.b + p.deltaColor.b * p.timeToLive, 1.0f, 1e-3f);
                if (radius) {
                    EXPECT_NEAR(p.radius + p.deltaRadius * p.timeToLive, 5.0f, 1e-2f);
                }
                const Quad& q = quads[i];
                seen.insert(seen.end(), {p.pos.x, p.pos.y, p.timeToLive, p.color.r, p.color.a, p.size, p.rotation,
                                         q.bl.x, q.tr.y, static_cast<float>(q.tl.color.g)});
            }
        }
        return seen;
    };
    for (bool radius : {false, true}) {
        // None of these sizes is a multiple of four, so pools that end partway through a group of
        // slots are well covered.
        for (unsigned pool : {1u, 2u, 3u, 5u, 6u, 7u, 9u}) {
            const std::vector<float> own = snapshots(pool, pool, radius);
            // The 40 frame counts alone give 40 entries and each particle adds ten, so more than
            // 80 means at least five particle records were compared.
            EXPECT_GT(own.size(), 40u * 2);
            EXPECT_EQ(own, snapshots(64, pool, radius)) << "pool " << pool << (radius ? " radius" : " gravity");
        }
    }
}

TEST(ParticleSystemDrawing, BlendFollowsModeAndTextureAndMissingTextureDrawsNothing) {
    NullRenderDevice device;
    Renderer renderer(&device);
    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<Texture> premul(Texture::createWithData(white, 1, 1, true));
    RefPtr<Texture> straight(Texture::createWithData(white, 1, 1, false));
    auto s = makeSystem(1, kInf, 1);

    s->setTexture(premul.get());
    s->setBlendAdditive(false);
    EXPECT_EQ(s->getBlendFunc(), blend::premultiplied());
    s->setTexture(straight.get());
    EXPECT_EQ(s->getBlendFunc(), blend::straightAlpha());
    s->setBlendAdditive(true);
    s->setTexture(premul.get());  // additive survives a texture change
    // Additive wins over the blend the texture would select, although this texture is
    // premultiplied.
    EXPECT_EQ(s->getBlendFunc(), blend::additive());
    EXPECT_TRUE(s->isBlendAdditive());

    // Drawn in one call; without its picture (a missing image) nothing is drawn.
    auto blank = makeSystem(1, kInf, 1);
    s->update(0);
    blank->update(0);
    renderer.beginFrame();
    s->visit(renderer, AffineTransform::identity());
    blank->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    EXPECT_EQ(device.records().size(), 1u);
}

TEST(ParticleSystemDrawing, SizeAndSpinShapeTheQuad) {
    auto s = makeSystem(1, kInf, 1);
    s->setStartSize(20);
    s->setEndSize(20);
    s->setStartSpin(90);
    s->setEndSpin(90);
    s->update(0);
    Quad q;
    ASSERT_EQ(s->fillQuads(&q, 1, AffineTransform::identity()), 1u);
    // A clockwise quarter turn carries the bottom-left corner to the top left.
    EXPECT_NEAR(q.bl.x, -10, 1e-4f);
    EXPECT_NEAR(q.bl.y, 10, 1e-4f);
    EXPECT_NEAR((Vec2(q.tr.x, q.tr.y) - Vec2(q.bl.x, q.bl.y)).length(), 20 * std::sqrt(2.0f), 1e-3f);
}

TEST(ParticleBatchDrawing, SystemsOnItsTextureShareOneDrawCall) {
    NullRenderDevice device;
    Renderer renderer(&device);
    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<Texture> tex(Texture::createWithData(white, 1, 1, true));
    RefPtr<Texture> other(Texture::createWithData(white, 1, 1, true));
    // The initial room for 10 quads is deliberately less than the 3 * 40 = 120 added below, which
    // forces the batch to grow.
    RefPtr<ParticleBatch> batch(ParticleBatch::createWithTexture(tex.get(), 10));
    for (int i = 0; i < 3; ++i) {
        auto s = makeSystem(40, kInf, 1);
        s->setTexture(tex.get());
        s->setBlendAdditive(true);
        batch->addChild(s.get());
        s->update(0);
    }
    EXPECT_GE(batch->getQuadCapacity(), 120u);  // grown when the systems were added

    renderer.beginFrame();
    batch->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    ASSERT_EQ(device.records().size(), 1u);
    // Six indices per quad, two triangles, so 720 shows that all three systems are in the one
    // call.
    EXPECT_EQ(device.records()[0].indexCount, 120u * 6);
    EXPECT_EQ(device.records()[0].texture, tex->getName());

    // A system on another texture still shows, in its own call.
    auto stranger = makeSystem(5, kInf, 1);
    stranger->setTexture(other.get());
    batch->addChild(stranger.get());
    stranger->update(0);
    renderer.beginFrame();
    batch->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    // One call for the batch and one for the stranger. The records cover only the latest frame, or
    // the earlier call would make this three.
    EXPECT_EQ(device.records().size(), 2u);
}

TEST(ParticleSystemLifetime, BurstsInARunningSceneRemoveThemselvesThroughTheScheduler) {
    SceneManager& sm = SceneManager::instance();
    // The scene manager is shared by the whole process, so any scene left by an earlier test is
    // ended before this one starts.
    sm.end();
    RefPtr<Scene> scene(Scene::create());
    RefPtr<ParticleBatch> batch(ParticleBatch::createWithTexture(nullptr, 100));
    scene->addChild(batch.get());
    sm.runWithScene(scene.get());
    sm.drawFrame(0);
    // Two bursts die in the same frame, a third later; a star field never finishes.
    const float lives[] = {0.2f, 0.2f, 0.5f};
    for (float life : lives) {
        auto s = makeSystem(10, kInf, life, 0.05f);
        s->setAutoRemoveOnFinish(true);
        batch->addChild(s.get());
    }
    auto stars = makeSystem(10, 5, 22);
    stars->setAutoRemoveOnFinish(true);
    batch->addChild(stars.get());

    // No test code calls update() here. After 20 frames (0.33 s) the bursts of life 0.2 are over,
    // while the one of 0.5 lasts until about 0.55 s, leaving it and the stars. The next 30 frames
    // reach 0.83 s, past its end.
    for (int i = 0; i < 20; ++i) sm.drawFrame(kFrame);
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    for (int i = 0; i < 30; ++i) sm.drawFrame(kFrame);
    ASSERT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(batch->getChildren()[0], stars.get());
    sm.end();
}

TEST(ParticleSystemDrawing, VertexColourCarriesAlphaOnlyWhereTheBlendDoesNot) {
    NullRenderDevice device;
    Renderer renderer(&device);
    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<Texture> premul(Texture::createWithData(white, 1, 1, true));
    struct Case {
        bool additive;
        uint8_t red;
    };
    const Case cases[] = {{false, 128}, {true, 255}};  // white at half alpha
    for (const Case& c : cases) {
        auto s = makeSystem(1, kInf, 1);
        s->setStartColor(Color4F(1, 1, 1, 0.5f));
        s->setEndColor(Color4F(1, 1, 1, 0.5f));
        s->setTexture(premul.get());
        s->setBlendAdditive(c.additive);
        s->update(0);
        Quad q;
        ASSERT_EQ(s->fillQuads(&q, 1, AffineTransform::identity()), 1u);
        // Half alpha is 127.5, stored as 128. The premultiplied blend needs the colour already
        // scaled by alpha, while additive keeps red at 255 and leaves the scaling to the blend;
        // the alpha byte is the same in both.
        EXPECT_EQ(q.bl.color, Color4B(c.red, c.red, c.red, 128)) << c.additive;
    }
}
