// Steady play of the effects allocates nothing per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"

using namespace eng;

namespace {

// Builds an emitter that keeps its pool close to full: a pool of 5000 emits 2500 particles a
// second, and a mean life of 2 seconds makes about 5000 alive at once. The variances spread births
// and deaths over the frames.
ParticleSystem* busySystem(unsigned pool, Texture* texture) {
    ParticleSystem* s = ParticleSystem::createWithTotalParticles(pool);
    s->setEmissionRate(pool / 2.0f);  // about a quarter of the pool dies and is reborn each second
    s->setLife(2);
    s->setLifeVar(0.5f);
    s->setSpeed(100);
    s->setSpeedVar(50);
    s->setAngleVar(360);
    s->setStartSize(8);
    s->setStartSizeVar(4);
    s->setEndSize(2);
    s->setStartSpinVar(180);
    s->setEndSpinVar(180);
    s->setTexture(texture);
    s->setBlendAdditive(true);
    return s;
}

}  // namespace

TEST(EffectsAllocation, ParticlesAndTrailAllocateNothingInSteadyState) {
    NullRenderDevice device;
    Renderer renderer(&device);
    SceneManager& sm = SceneManager::instance();
    // Clears whatever an earlier test left in the shared manager before the sizes and renderer are
    // set.
    sm.end();
    sm.setFrameSize(640, 960);
    sm.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    sm.setRenderer(&renderer);

    const uint8_t px[4] = {255, 255, 255, 255};
    RefPtr<Texture> tex(Texture::createWithData(px, 1, 1, true));
    Scene* scene = Scene::create();
    ParticleSystem* big = busySystem(5000, tex.get());
    big->setPosition(Vec2(320, 480));
    scene->addChild(big);
    ParticleBatch* batch = ParticleBatch::createWithTexture(tex.get(), 600);
    // Three systems of 200 fill the batch's capacity of 600 exactly.
    for (int i = 0; i < 3; ++i) batch->addChild(busySystem(200, tex.get()));
    scene->addChild(batch);
    MotionStreak* trail = MotionStreak::create(0.25f, 5, 64, Color3B(255, 255, 255), tex.get());
    scene->addChild(trail);
    sm.runWithScene(scene);

    int frame = 0;
    // Moves both emitters before drawing, so the trail keeps growing new segments. The frame
    // number runs on from warm-up into the measured part, where the trail also jumps back down
    // once, at frame 300.
    auto step = [&] {
        trail->setPosition(Vec2(320 + 200 * std::sin(frame * 0.05f), 200 + frame % 300));
        big->setPosition(Vec2(320 + 50 * std::cos(frame * 0.03f), 480));
        sm.drawFrame(1.0f / 60);
        ++frame;
    };
    // 180 frames are 3 seconds, longer than the longest life of 2.5, so particles have both died
    // and been replaced before counting starts.
    for (int i = 0; i < 180; ++i) step();  // warm up: pools fill, the first deaths recycle
    // Guards against a hollow pass: an effect that emitted nothing would allocate nothing too.
    EXPECT_GT(big->getParticleCount(), 2000u);

    // Declared outside the block so the count is taken while the scope is open and checked after
    // it closes, keeping the test macros out of the measurement.
    size_t allocations;
    {
        zvtest::AllocationScope scope;
        for (int i = 0; i < 300; ++i) step();
        allocations = scope.count();
    }
    EXPECT_EQ(allocations, 0u);
    // The big system and the batch share texture and blend, so they merge; the trail is apart.
    EXPECT_EQ(sm.getDrawCalls(), 2u);
    // The renderer is a local variable, so the shared manager must let go of it before this
    // function returns.
    sm.setRenderer(nullptr);
    sm.end();
}
