// The laser beam: growth, the stop at the nearest enemy and its burn, width steps, boost and
// the sound loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/ClipSpriteBatchNode.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInterval.h"
#include "fighter_fixture.h"
#include "engine/platform/AudioBackend.h"
#include "player/LaserBeam.h"
#include "support/AllocationCounter.h"

using eng::Vec2;
using player_test::PlayerTest;

namespace {

// Starts each test with a craft at (320, 200) carrying the laser at upgrade 1, which means a width
// scale of 0.5 and 800 damage a second. Fire is not started here; tests that need the beam call
// resumeFire.
class LaserBeamTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        craft_ = makeCraft(Vec2(320, 200));
        craft_->laserBeamWeapon();
        craft_->setUpgrade(1);
        beam_ = dynamic_cast<LaserExtension*>(craft_->extensions.front().get());
        ASSERT_NE(beam_, nullptr);
    }
    // The height of the batch's clip rectangle, which the tests read as the level where the
    // visible beam ends.
    float clipHeight() const { return layer_->laserBatch()->clipRect.size.height; }

    Fighter1* craft_ = nullptr;
    // Not owning: the craft's extension list holds the beam, so this pointer must not be used
    // after the weapon family changes.
    LaserExtension* beam_ = nullptr;
};

TEST_F(LaserBeamTest, StartsHiddenThenGrowsAndStopsBelowTheFirstEnemy) {
    runFrames(2);
    EXPECT_FLOAT_EQ(clipHeight(), 160);  // below the beam's foot: nothing shows
    EXPECT_LT(beam_->laserHeader->getPositionY(), 0);
    EXPECT_FALSE(beam_->laserTail->isVisible());
    EXPECT_EQ(beam_->getPosition(), Vec2(320, 220));

    craft_->resumeFire();
    runFrames(1);
    EXPECT_TRUE(beam_->laserTail->isVisible());
    runFrames(12);  // the growth runs 0.2 s at 1 / 0.0007 points a second
    // 0.2 / 0.0007 is about 286 points, so the clip ends near 446. The tolerance of 25 is about
    // one frame of growth, 23.8 points.
    EXPECT_NEAR(clipHeight(), 160 + 0.2f / 0.0007f, 1500.0f / 60);
    runFrames(30);
    // The full length, reached when no enemy is in the way.
    EXPECT_FLOAT_EQ(clipHeight(), 964);

    eng::RefPtr<EnemyAircraft> enemy = enemyAt(Vec2(320, 700), 1e6f);
    runFrames(2);
    const float sx = beam_->getScaleX();
    EXPECT_FLOAT_EQ(sx, 0.5f);
    // The gap below the enemy's centre scales with the beam's width: 40 x 0.5 = 20, so the clip
    // ends at 680 and the header sits 4 lower, at 676.
    EXPECT_FLOAT_EQ(clipHeight(), 700 - 40 * sx);
    EXPECT_FLOAT_EQ(beam_->laserHeader->getPositionY(), 700 - 40 * sx - 4);
    EXPECT_LT(enemy->hitPoints(), 1e6f);
}

TEST_F(LaserBeamTest, BurnsOnlyTheLowestEnemyInTheBeam) {
    craft_->resumeFire();
    // Lets the beam reach full length first, so the burn begins on the first frame after the
    // enemies appear.
    runFrames(60);
    // The upper enemy is added before the lower one, so picking the first in the list would burn
    // the wrong one. Both stand 10 points off the centre line and still count as in the beam.
    eng::RefPtr<EnemyAircraft> upper = enemyAt(Vec2(330, 800), 5000);
    eng::RefPtr<EnemyAircraft> lower = enemyAt(Vec2(310, 500), 5000);
    eng::RefPtr<EnemyAircraft> aside = enemyAt(Vec2(420, 400), 5000);   // outside the centre strip
    eng::RefPtr<EnemyAircraft> above = enemyAt(Vec2(320, 1000), 5000);  // off the screen
    runFrames(1);
    const float afterOne = lower->hitPoints();
    // The burn is spread over frames: 800 / 60 = 13.33 points each, leaving 4986.67 after one.
    EXPECT_NEAR(afterOne, 5000 - 800.0f / 60, 0.01f);
    runFrames(10);
    EXPECT_NEAR(lower->hitPoints(), afterOne - 10 * 800.0f / 60, 0.05f);
    EXPECT_FLOAT_EQ(upper->hitPoints(), 5000);
    EXPECT_FLOAT_EQ(aside->hitPoints(), 5000);
    EXPECT_FLOAT_EQ(above->hitPoints(), 5000);
    EXPECT_FLOAT_EQ(clipHeight(), 500 - 20);
}

TEST_F(LaserBeamTest, KillsItsTargetThenGrowsOnToTheNext) {
    craft_->resumeFire();
    runFrames(60);
    eng::RefPtr<EnemyAircraft> upper = enemyAt(Vec2(320, 800), 5000);
    // At 13.33 a frame, 7 frames take 93.3 of the 100 points and the eighth kills, so it is alive
    // after 7 and gone after 9.
    eng::RefPtr<EnemyAircraft> lower = enemyAt(Vec2(320, 500), 100);  // 0.125 s of burn
    runFrames(7);
    EXPECT_TRUE(isLiveEnemy(lower.get()));
    runFrames(2);
    EXPECT_FALSE(isLiveEnemy(lower.get()));
    // The beam must first grow up to the next enemy, so the kill does not burn it at once.
    EXPECT_FLOAT_EQ(upper->hitPoints(), 5000);
    // From 480 to 780 is 300 x 0.0007 = 0.21 s, about 13 frames, so 20 leave time to burn as well.
    runFrames(20);
    EXPECT_FLOAT_EQ(clipHeight(), 800 - 20);
    EXPECT_LT(upper->hitPoints(), 5000);
}

// Plays and keeps nothing: the null backend's request log would be counted against the frame.
class SilentAudio : public eng::AudioBackend {
public:
    void preloadEffect(const std::string&) override {}
    // A constant handle will do, since stopEffect here ignores it.
    unsigned playEffect(const std::string&, bool) override { return 1; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float) override {}
};

TEST_F(LaserBeamTest, EnemyWeavingInAndOutStopsAndRegrowsTheBeamWithoutAllocating) {
    eng::AudioPlayer::instance().setBackend(std::make_unique<SilentAudio>());
    craft_->resumeFire();
    runFrames(60);
    eng::RefPtr<EnemyAircraft> enemy = enemyAt(Vec2(320, 600), 1e9f);
    std::vector<float> stopped, regrown;
    // Room for the one warm-up cycle and the three counted ones, so push_back does not allocate
    // inside the measured scope.
    stopped.reserve(4);
    regrown.reserve(4);
    auto weave = [&](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            enemy->setPosition(320, 600);
            runFrames(20);
            stopped.push_back(clipHeight());
            enemy->setPosition(520, 600);  // out of the beam: it grows back to the top
            runFrames(40);
            regrown.push_back(clipHeight());
        }
    };
    // An uncounted first cycle, so that one-time allocations are over before measuring.
    weave(1);
    size_t allocations = 0;
    {
        zvtest::AllocationScope scope;
        weave(3);
        allocations = scope.count();
    }
    // The recording backend returns before the checks, so later tests can count sounds again.
    eng::AudioPlayer::instance().setBackend(eng::createNullAudioBackend());
    EXPECT_EQ(allocations, 0u);
    for (float h : stopped) EXPECT_FLOAT_EQ(h, 600 - 20);
    for (float h : regrown) EXPECT_FLOAT_EQ(h, 964);
}

TEST_F(LaserBeamTest, WidthStepsEaseOverASecondAndRepeatNothing) {
    beam_->upgradeLaserBeam2();
    EXPECT_FLOAT_EQ(beam_->damagePerSecond, 2400);
    const size_t running = beam_->numberOfRunningActions();
    beam_->upgradeLaserBeam2();
    // Asking for the width already under way must not stack a second scaling action.
    EXPECT_EQ(beam_->numberOfRunningActions(), running);
    runFrames(30);
    EXPECT_GT(beam_->getScaleX(), 0.5f);
    EXPECT_LT(beam_->getScaleX(), 0.74f);
    // 61 frames in all, one more than the second the easing takes. Damage, by contrast, changed at
    // once.
    runFrames(31);
    EXPECT_FLOAT_EQ(beam_->getScaleX(), 0.74f);
    EXPECT_FLOAT_EQ(beam_->getScaleY(), 1);
    EXPECT_FLOAT_EQ(beam_->laserHeader->getScaleX(), 0.74f);
    EXPECT_FLOAT_EQ(beam_->laserTail->getScaleX(), 0.74f);

    // clang-format off
    struct Case { int level; float scale; float damage; };
    // clang-format on
    for (const Case c : {Case{2, 0.62f, 1600}, Case{4, 0.86f, 3200}}) {
        craft_->setUpgrade(c.level);
        EXPECT_FLOAT_EQ(beam_->damagePerSecond, c.damage);
        runFrames(61);
        EXPECT_FLOAT_EQ(beam_->getScaleX(), c.scale);
    }
}

TEST_F(LaserBeamTest, BoostWidensAndSpeedsTheBeamThenItReturns) {
    auto speed = [this] {
        // The cast is unchecked: it relies on the tagged action being present and being a Speed.
        return static_cast<eng::Speed*>(beam_->getActionByTag(LaserExtension::kAnimationTag))->getSpeed();
    };
    beam_->boostTimer = 3;
    runFrames(1);
    EXPECT_FLOAT_EQ(beam_->damagePerSecond, 5000);
    EXPECT_FLOAT_EQ(speed(), 2);
    runFrames(61);
    EXPECT_FLOAT_EQ(beam_->getScaleX(), 1.0f);
    // 1 + 61 + 119 = 181 frames, or 3.017 s. The timer must then read exactly 0, not the small
    // negative remainder.
    runFrames(119);  // just past 3 s
    EXPECT_FLOAT_EQ(beam_->damagePerSecond, 800);
    EXPECT_FLOAT_EQ(speed(), 1);
    EXPECT_FLOAT_EQ(beam_->boostTimer, 0);
    runFrames(62);
    EXPECT_FLOAT_EQ(beam_->getScaleX(), 0.5f);
}

TEST_F(LaserBeamTest, SoundLoopsWhileFiringAndStopsWithTheBeam) {
    craft_->resumeFire();
    runFrames(121);  // 2 s: once at the start, then every half second
    // Plays at 0, 0.5, 1, 1.5 and 2 s make five.
    EXPECT_EQ(soundsPlayed("Sounds/laser.wav"), 5);
    const unsigned handle = beam_->soundId;
    craft_->stopFire();
    const auto& events = eng::AudioPlayer::instance().recordedEvents();
    EXPECT_TRUE(
        std::any_of(events.begin(), events.end(), [&](const eng::AudioEvent& e) { return e.what == "stopEffect"; }));
    (void)handle;
    runFrames(1);
    EXPECT_FLOAT_EQ(clipHeight(), 160);
    EXPECT_LT(beam_->laserHeader->getPositionY(), 0);
    EXPECT_FALSE(beam_->laserTail->isVisible());
    runFrames(60);
    EXPECT_EQ(soundsPlayed("Sounds/laser.wav"), 5);
    // Fire again: hidden at first, then grows from the craft as before.
    craft_->resumeFire();
    runFrames(1);
    // One frame of growth from 160 ends near 184; a beam that came back at its old length would be
    // far above 200.
    EXPECT_LT(clipHeight(), 200);
}

TEST_F(LaserBeamTest, DroppedWithTheFamilyAndItsPiecesGoWithIt) {
    // These references keep the two sprites alive after the beam is gone, so their parents can
    // still be read.
    eng::RefPtr<eng::Sprite> header = beam_->laserHeader;
    eng::RefPtr<eng::Sprite> tail = beam_->laserTail;
    craft_->resumeFire();
    runFrames(10);
    craft_->spreadWeapon();
    beam_ = nullptr;
    // Releases what the pool still holds now, so the beam's clean-up has happened before the
    // checks.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(header->getParent(), nullptr);
    EXPECT_EQ(tail->getParent(), nullptr);
    EXPECT_EQ(layer_->laserBatch()->getChildrenCount(), 0u);
    // Further frames would reach any action or update still tied to the dropped beam.
    runFrames(10);
}

}  // namespace
