// The segmented boss: its chain from the entry, the segments retracing the head's track, the
// head's snake, the fans and spirals, the grey wrecks, and the chain going with the head.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boss_fixture.h"
#include "enemies/bosses/ET_BOSS2_BODY.h"
#include "enemies/bosses/ET_BOSS2_HEAD.h"
#include "enemies/bosses/ET_BOSS2_TAIL.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"
#include "player/Projectile.h"

using boss_test::BossTest;
using eng::Vec2;

namespace {

class SnakeTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        const struct {
            const char* name;
            int w, h;
        } pictures[] = {
            {"Images/enemy/boss2_head.png", 64, 64},
            {"Images/enemy/boss2_body.png", 48, 48},
            {"Images/enemy/boss2_tail.png", 40, 72},
        };
        for (const auto& p : pictures) rules_test::writePicture(root_, p.name, p.w, p.h);
    }

    ET_BOSS2_HEAD* makeHead(int hp = 1000, int score = 100) {
        head_ = ET_BOSS2_HEAD::enemyAircraftWithInfo(hp, score);
        EXPECT_TRUE(head_);
        return head_.get();
    }
    ET_BOSS2_BODY* segment(int index) { return static_cast<ET_BOSS2_BODY*>(head_->segments.at(index - 1).get()); }
    // Shoots the piece down with one shot at its place on the screen.
    void shootDown(EnemyAircraft* piece) {
        Projectile::createProjectileAtPostion(piece->getWorldPosition(), 0)->damage = 100000;
        layer()->collisionDetection();
    }
    // Runs frames, remembering the head's positions, newest first (the track the chain follows).
    void runRecording(int frames) {
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            track_.insert(track_.begin(), head_->getPosition());
        }
    }
    // The point `distance` of recorded track behind the head; the track starts as a line up
    // from where the head was placed.
    Vec2 trackPoint(const std::vector<Vec2>& track, double distance) const {
        double left = distance;
        for (size_t i = 0; i + 1 < track.size(); ++i) {
            const double len = track[i].distance(track[i + 1]);
            if (len >= left && len > 0) return track[i] + (track[i + 1] - track[i]) * static_cast<float>(left / len);
            left -= len;
        }
        return track.back() + Vec2(0, static_cast<float>(left));
    }
    void startTrack() { track_.assign(1, head_->getPosition()); }
    // Bullets fired from `muzzle` (the fans of other segments come from elsewhere on the track).
    static int firedFromPoint(const Vec2& muzzle) {
        int n = 0;
        for (const EnemyProjectile* b : bullets())
            if (b->getPosition().distance(muzzle) <= 8) ++n;
        return n;
    }

    eng::RefPtr<ET_BOSS2_HEAD> head_;
    std::vector<Vec2> track_;
};

}  // namespace

TEST_F(SnakeTest, TheEntryMakesAHeadAndSixSegmentsThatAllFallWithTheHead) {
    layer()->schedule([this](float dt) { layer()->spawnsEnemy(dt); }, "spawner", 0);
    layer()->script().setScrollPosition(480);
    eng::RefPtr<ScriptEntry> boss(new ScriptEntry());
    boss->release();
    boss->name = "combo_att";
    boss->attribute = entry({{"pos_y", "400"}, {"e_type", "ET_FIGHTER_BOSS"}, {"item", "PI_LIFE"}});
    boss->child["hp"] = entry({{"a", "600"}, {"b", "400"}});
    boss->child["score"] = entry({{"a", "500"}});
    layer()->script().levelPaths().push_back({boss});
    model()->setTotalScore(0);
    runFrames(1);

    ASSERT_EQ(enemies().size(), 7u);
    head_ = dynamic_cast<ET_BOSS2_HEAD*>(enemies().front().get());
    ASSERT_TRUE(head_);
    EXPECT_FLOAT_EQ(head_->hitPoints(), 1000);
    EXPECT_EQ(head_->score(), 500);
    EXPECT_FLOAT_EQ(head_->moveSpeed(), 240);
    EXPECT_EQ(head_->hitShape()->GetType(), b2Shape::e_polygon);
    ASSERT_EQ(head_->segments.size(), 6u);
    const int distances[] = {56, 112, 168, 224, 280, 334};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        ET_BOSS2_BODY* s = segment(i);
        EXPECT_EQ(dynamic_cast<ET_BOSS2_TAIL*>(s) != nullptr, i == 6);
        EXPECT_EQ(s->leader.get(), head_.get());
        EXPECT_EQ(s->segmentIndex, i);
        EXPECT_EQ(s->followDistance, distances[i - 1]);
        EXPECT_FLOAT_EQ(s->hitPoints(), 600);
        EXPECT_FLOAT_EQ(s->fullHitPoints(), 600);
        EXPECT_EQ(s->score(), 500);
        EXPECT_EQ(s->getParent(), layer());
        EXPECT_EQ(s->getZOrder(), 1);
        ASSERT_EQ(s->hitShape()->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(s->hitShape()->m_radius, i == 6 ? 20 : 24);
    }
    EXPECT_EQ(segment(6)->getAnchorPoint(), Vec2(0.5f, 0.25f));

    runFrames(240);  // on the screen
    shootDown(head_.get());
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(model()->getTotalScore(), 7 * 500);
    EXPECT_EQ(soundsPlayed("Sounds/enemyExpo.wav"), 7);
    for (eng::Node* child : layer()->getChildren()) {
        EXPECT_EQ(dynamic_cast<EnemyAircraft*>(child), nullptr);
        EXPECT_EQ(dynamic_cast<DropItem*>(child), nullptr);
    }
}

TEST_F(SnakeTest, SegmentsSitTheirDistanceOfTrackBehindTheHead) {
    makeHead();
    startTrack();
    runRecording(3);  // about ten points along the entry
    const float moved = head_->getPositionX() + 64;
    ASSERT_GT(moved, 8);
    ASSERT_LT(moved, 56);
    // Not yet round the corner: segment 1 is still on the line above the head's start.
    EXPECT_NEAR(segment(1)->getPositionX(), -64, 1e-3);
    EXPECT_NEAR(segment(1)->getPositionY(), 960 + 56 - moved, 1e-3);
    EXPECT_NEAR(segment(1)->getRotation(), 0, 1e-3);  // flying down

    // Along the entry, through the snake and round the jumps at its turns.
    const int checks[] = {60, 600, 1200, 2400};
    int done = 3;
    for (int frames : checks) {
        SCOPED_TRACE(frames);
        runRecording(frames - done);
        done = frames;
        for (int i = 1; i <= 6; ++i) {
            const Vec2 expected = trackPoint(track_, segment(i)->followDistance);
            EXPECT_NEAR(segment(i)->getPosition().distance(expected), 0, 0.05) << "segment " << i;
        }
        EXPECT_LE(segment(6)->trail.size(), 340u);  // the track is cut behind the tail
    }
}

TEST_F(SnakeTest, TheHeadSnakesDownThenUpAndStartsAgain) {
    makeHead();
    const float H = kHeight;
    std::vector<Vec2> path;
    const int cycle = 72 * 60;  // a little over one round of the snake
    for (int i = 0; i < cycle; ++i) {
        runFrames(1);
        path.push_back(head_->getPosition());
    }
    auto passesNear = [&](const Vec2& p, float tolerance) {
        for (const Vec2& q : path)
            if (q.distance(p) <= tolerance) return true;
        return false;
    };
    // Twelve curves down the middle line, twelve up, swinging out to the edges between.
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(passesNear(Vec2(320, H - 96 * k), 3));
        EXPECT_TRUE(passesNear(Vec2(320, 96 * k), 3));
    }
    EXPECT_TRUE(passesNear(Vec2(640, H - 48), 3));  // the first curve goes right
    EXPECT_TRUE(passesNear(Vec2(0, H - 144), 3));
    EXPECT_TRUE(passesNear(Vec2(640, 48), 3));  // after eleven left ... the first up goes right
    EXPECT_TRUE(passesNear(Vec2(-64, 0), 5));   // jumped back in on the left at the bottom
    float lowest = H, highest = 0;
    for (const Vec2& q : path) {
        lowest = std::min(lowest, q.y);
        highest = std::max(highest, q.y);
    }
    EXPECT_NEAR(lowest, H - 96 * 12, 5);
    EXPECT_NEAR(highest, 96 * 12, 5);
    // And round again from the top left.
    size_t restart = 0;
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i].x < 0 && path[i].y == H && path[i - 1].y > H) restart = i;
    EXPECT_GT(restart, 0u);
}

TEST_F(SnakeTest, BodyFansLeanAlternatelyRightAndLeftAndStopNearTheEdges) {
    struct Case {
        int index;
        double lean;  // degrees off the vertical
    };
    const Case cases[] = {{1, 22}, {3, 46}, {5, 70}};
    makeHead();
    head_->stopAllActions();  // no curves, so no fans but the ones started here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ET_BOSS2_BODY* s = segment(c.index);
        s->unschedule(EnemyAircraft::kLogicKey);  // held still where the fan is looked at
        s->setPosition(320, 480);
        for (int round = 0; round < 2; ++round) {
            clearEnemyBullets();
            s->startFire();
            const auto shots = bullets();
            ASSERT_EQ(shots.size(), 2u);
            const double side = round == 0 ? 1 : -1;  // the first fan leans right
            const double upward = (90 - side * c.lean) * M_PI / 180;
            EXPECT_NEAR(boss_test::BossTest::turnBetween(headingOf(shots[0]), upward), 0, 1e-3);
            EXPECT_NEAR(boss_test::BossTest::turnBetween(headingOf(shots[1]), -upward), 0, 1e-3);  // mirrored below
        }
        runFrames(60);
        EXPECT_EQ(countEnemyBullets<EnemyProjectile4>(), 10);  // five shots of two
        EXPECT_FALSE(s->isScheduled(ET_BOSS2_HEAD::kVolleyKey));
        clearEnemyBullets();
    }
    ET_BOSS2_BODY* s = segment(2);
    s->unschedule(EnemyAircraft::kLogicKey);
    const Vec2 outside[] = {{320, 955}, {320, 5}, {0, 480}, {640, 480}};
    for (const Vec2& at : outside) {
        s->setPosition(at);
        s->startFire();
        runFrames(30);
        EXPECT_EQ(bullets().size(), 0u);
    }
}

TEST_F(SnakeTest, AWreckStaysGreyInTheChainStopsBulletsAndNeverFiresOrScoresAgain) {
    makeHead(1000, 100);
    model()->setTotalScore(0);
    runFrames(20 * 60);  // well into the snake, the middle of the chain on the screen
    ET_BOSS2_BODY* three = segment(3);
    three->unschedule(EnemyAircraft::kLogicKey);
    three->setPosition(320, 480);
    clearEnemyBullets();
    three->startFire();
    ASSERT_EQ(firedFromPoint(Vec2(320, 480)), 2);
    shootDown(three);  // in the middle of its fan
    EXPECT_TRUE(three->isRemoved());
    EXPECT_EQ(three->getColor(), eng::Color3B(80, 80, 80));
    EXPECT_EQ(model()->getTotalScore(), 100);
    EXPECT_EQ(enemies().size(), 7u);
    EXPECT_EQ(three->getParent(), layer());
    runFrames(30);
    EXPECT_EQ(firedFromPoint(Vec2(320, 480)), 2);  // the fan stopped with it

    // It follows again and takes shots without going or scoring.
    three->schedule([three](float dt) { three->enemyAircraftLogic(dt); }, EnemyAircraft::kLogicKey, 0);
    startTrack();
    runRecording(30);
    const Vec2 before = three->getPosition();
    runRecording(30);
    EXPECT_GT(three->getPosition().distance(before), 10);
    Projectile::createProjectileAtPostion(three->getWorldPosition(), 0)->damage = 100000;
    layer()->collisionDetection();
    EXPECT_TRUE(model()->getProjectileArray().empty());
    EXPECT_EQ(model()->getTotalScore(), 100);
    EXPECT_EQ(enemies().size(), 7u);
    clearEnemyBullets();
    three->startFire();
    EXPECT_EQ(firedFromPoint(three->getPosition()), 0);
    EXPECT_FALSE(three->isScheduled(ET_BOSS2_HEAD::kVolleyKey));
}

TEST_F(SnakeTest, TheHeadSpiralsOnlyOnceAllFiveBodiesAreWrecks) {
    makeHead();
    head_->stopAllActions();
    head_->setPosition(320, 600);
    for (int i = 1; i <= 4; ++i) segment(i)->removeEnemyAircraftAnimated(true);
    head_->startFire();
    EXPECT_TRUE(segment(5)->isScheduled(ET_BOSS2_HEAD::kStartFireKey));
    runFrames(90);
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 0);

    segment(5)->removeEnemyAircraftAnimated(true);  // the tail is still whole
    clearEnemyBullets();
    head_->startFire();
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 8);
    runFrames(120);
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 80);  // ten rings
    const auto shots = bullets();
    EXPECT_NEAR(boss_test::BossTest::turnBetween(headingOf(shots[8]), 30), 0, 1e-3);  // 30 radians on

    // Off the screen the spiral stops.
    clearEnemyBullets();
    head_->startFire();
    head_->setPosition(320, 970);
    runFrames(60);
    EXPECT_EQ(countEnemyBullets<EnemyProjectile3>(), 8);
    EXPECT_FALSE(head_->isScheduled(ET_BOSS2_HEAD::kVolleyKey));
}

TEST_F(SnakeTest, TheHeadTakesItsChainAlongScoringOnlyWhatWasStillWhole) {
    struct Case {
        const char* name;
        bool shotDown;
        int wrecked;  // bodies 1 .. wrecked are wrecks first
        int scoreAfterHead;
        int explosions;
    };
    const Case cases[] = {
        {"shot down, bodies 1-3 wrecked", true, 3, 4 * 100, 4},
        {"shot down, all whole", true, 0, 7 * 100, 7},
        {"leaves quietly", false, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeHead(1000, 100);
        for (int i = 1; i <= c.wrecked; ++i) segment(i)->removeEnemyAircraftAnimated(true);
        model()->setTotalScore(0);
        eng::AudioPlayer::instance().clearRecordedEvents();
        ET_BOSS2_HEAD::SegmentList chain(head_->segments);
        head_->removeEnemyAircraftAnimated(c.shotDown);
        EXPECT_EQ(model()->getTotalScore(), c.scoreAfterHead);
        EXPECT_EQ(soundsPlayed("Sounds/enemyExpo.wav"), c.explosions);
        EXPECT_TRUE(enemies().empty());
        EXPECT_TRUE(head_->segments.empty());
        EXPECT_EQ(head_->getParent(), nullptr);
        for (auto& piece : chain) {
            EXPECT_EQ(piece->getParent(), nullptr);
            EXPECT_FALSE(piece->isScheduled(EnemyAircraft::kLogicKey));
        }
        head_->removeEnemyAircraftAnimated(true);
        EXPECT_EQ(model()->getTotalScore(), c.scoreAfterHead);
        head_ = nullptr;
    }
}
