// A battle in full fire: the craft's shots, enemy bullets and explosions come and go every
// frame. Once every kind has been seen nothing is allocated, and a recycled shot or explosion
// starts exactly as a new one would.
#include "effects/ParticleEffect.h"
#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/Projectile.h"
#include "player/ShotPool.h"
#include "projectile_battle_fixture.h"
#include "support/AllocationCounter.h"

namespace {

class BattleChurnTest : public battle_test::BattleTest {
protected:
    // One frame of fire: two shots up, two bullets down, an explosion every tenth frame.
    void fireFrame(int frame) {
        const float x = 100.0f + static_cast<float>(frame % 40) * 10.0f;
        Projectile::createProjectileAtPostion(eng::Vec2(x, 100), 0);
        Projectile::createProjectileAtPostion(eng::Vec2(x + 20, 100), 5);
        EnemyProjectile2::createProjectileAtPostion(eng::Vec2(x, 900), eng::Vec2(320, 100));
        EnemyProjectile3::createProjectileAtPostion(eng::Vec2(640 - x, 900), eng::Vec2(320, 100));
        if (frame % 10 == 0) {
            explodeAt(model()->getParticleBatchNode2(), ParticleExploding::create(), eng::Vec2(x, 500));
            explodeAt(model()->getParticleBatchNode(), ParticleEffect::create(), eng::Vec2(x, 500));
            explodeAt(model()->getParticleBatchNode2(), ParticleHit::create(), eng::Vec2(x, 520));
        }
        runFrames(1);
    }
    static void explodeAt(eng::ParticleBatch* batch, eng::ParticleSystem* system, const eng::Vec2& at) {
        ASSERT_NE(system, nullptr);
        system->setPosition(at);
        batch->addChild(system, 0);
    }
    // Where a shot is after each of `frames` frames.
    std::vector<eng::Vec2> flightOf(ProjectileBase* shot, int frames) {
        std::vector<eng::Vec2> path;
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            path.push_back(shot->getPosition());
        }
        return path;
    }
};

TEST_F(BattleChurnTest, FullFireAllocatesNothingOnceWarm) {
    int frame = 0;
    // Longer than an enemy bullet's flight, so every kind has come back at least once.
    for (; frame < 420; ++frame) fireFrame(frame);
    zvtest::AllocationScope scope;
    for (; frame < 1020; ++frame) fireFrame(frame);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_GT(model()->getProjectileArray().size(), 50u);
    EXPECT_GT(model()->getEnemyProjectileArray().size(), 200u);
    EXPECT_GT(sparksCount(), 5u);
}

TEST_F(BattleChurnTest, RecycledShotFliesAsANewOne) {
    eng::RefPtr<ProjectileBase> first(Projectile::createProjectileAtPostion(eng::Vec2(200, 100), 12));
    ASSERT_TRUE(first);
    first->setScale(3);  // looks a previous life may leave behind
    first->setOpacity(10);
    const std::vector<eng::Vec2> firstPath = flightOf(first.get(), 90);
    ASSERT_EQ(first->getParent(), nullptr) << "the flight should have ended";

    // Still held here: the pool must not hand it out.
    eng::RefPtr<ProjectileBase> other(Projectile::createProjectileAtPostion(eng::Vec2(200, 100), 12));
    EXPECT_NE(other.get(), first.get());
    const std::vector<eng::Vec2> otherPath = flightOf(other.get(), 90);
    EXPECT_EQ(otherPath, firstPath);

    ProjectileBase* released = first.get();
    first = nullptr;
    ProjectileBase* again = Projectile::createProjectileAtPostion(eng::Vec2(200, 100), 12);
    ASSERT_EQ(again, released) << "a finished shot nobody holds is used again";
    EXPECT_FLOAT_EQ(again->getScaleX(), Projectile::kScale);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_FLOAT_EQ(again->getRotation(), 12);
    EXPECT_EQ(model()->getProjectileArray().back().get(), again);
    eng::RefPtr<ProjectileBase> hold(again);
    EXPECT_EQ(flightOf(again, 90), firstPath);
}

TEST_F(BattleChurnTest, RecycledExplosionStartsAfresh) {
    eng::ParticleSystem* first = ParticleHit::create();
    ASSERT_NE(first, nullptr);
    explodeAt(model()->getParticleBatchNode2(), first, eng::Vec2(300, 300));
    first->setScale(2);
    ASSERT_TRUE(runUntil([] { return sparksCount() == 0; }, 300)) << "the burst should remove itself";

    eng::ParticleSystem* again = ParticleHit::create();
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->getParticleCount(), 0u);
    EXPECT_TRUE(again->isActive());
    EXPECT_FLOAT_EQ(again->getElapsed(), 0);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1);
    EXPECT_EQ(again->getPosition(), eng::Vec2());
    explodeAt(model()->getParticleBatchNode2(), again, eng::Vec2(100, 100));
    runFrames(1);
    EXPECT_GT(again->getParticleCount(), 0u);
}

}  // namespace
