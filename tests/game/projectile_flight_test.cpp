// Straight shots: the craft's and the wingmen's bullets, and the four enemy bullets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/scene/SpriteBatch.h"
#include "player/EnemyProjectile.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"
#include "player/Projectile.h"
#include "player/Projectile2.h"
#include "player/Projectile2Upgrade.h"
#include "player/ProjectileUpgrade.h"
#include "projectile_battle_fixture.h"

using battle_test::BattleTest;
using eng::Vec2;

namespace {

// Launches player and enemy bullets that fly in straight lines and follows them to the end of
// their path. The factories' results are checked first, such as damage, speed, target point and
// place in the model's lists. Then runFrames moves the game on by a count worked out from distance
// and speed at 60 frames a second, so a shot has to be gone when its path is used up. The
// remaining cases cover an aim without direction, a spinning bullet and a picture that cannot be
// loaded.
class ProjectileFlightTest : public BattleTest {};

using PlayerShot = std::function<ProjectileBase*(const Vec2&, float)>;
using EnemyShot = std::function<ProjectileBase*(const Vec2&, const Vec2&)>;

bool listed(const DataModel::ProjectileArray& list, ProjectileBase* shot) {
    // Compares addresses, so an equal-looking bullet of the same kind does not count.
    return std::find(list.begin(), list.end(), shot) != list.end();
}

}  // namespace

TEST_F(ProjectileFlightTest, PlayerBulletsCarryTheirKindAndEndOnTheTopEdge) {
    struct Case {
        const char* kind;
        PlayerShot fire;
        const char* image;
        float scale, speed;
        int damage;
        float angle;
    };
    // clang-format off
    const Case cases[] = {
        {"Projectile", [](const Vec2& p, float a) { return Projectile::createProjectileAtPostion(p, a); },
         "Images/bullet.png", 1.0f, 900, 50, 0},
        {"ProjectileUpgrade", [](const Vec2& p, float a) { return ProjectileUpgrade::createProjectileAtPostion(p, a); },
         "Images/bullet.png", 1.25f, 900, 100, 0},
        {"Projectile2", [](const Vec2& p, float a) { return Projectile2::createProjectileAtPostion(p, a); },
         "Images/bullet2.png", 0.8f, 760, 80, -15},
        {"Projectile2Upgrade", [](const Vec2& p, float a) { return Projectile2Upgrade::createProjectileAtPostion(p, a); },
         "Images/bullet2.png", 1.1f, 760, 200, 15},
    };
    // clang-format on
    const Vec2 from(300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The test's own reference keeps the shot readable after it has left its list and its
        // batch.
        eng::RefPtr<ProjectileBase> shot(c.fire(from, c.angle));
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->damage, c.damage);
        EXPECT_FLOAT_EQ(shot->speed, c.speed);
        EXPECT_FLOAT_EQ(shot->getScale(), c.scale);
        EXPECT_FLOAT_EQ(shot->getRotation(), c.angle);
        EXPECT_EQ(shot->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_TRUE(listed(model()->getProjectileArray(), shot.get()));
        // Asking again with the same image, layer and z order has to give the batch the shot
        // already joined, not a second one.
        eng::SpriteBatch* batch = model()->sharedSpriteBatch(c.image, layer(), 6);
        EXPECT_EQ(shot->getParent(), batch);
        EXPECT_EQ(batch->getZOrder(), 6);

        // Degrees to radians. Angles are measured from straight up with positive to the right, so
        // 100 points of climb at 15 degrees shift the end by 100 * tan(15) = 26.8 points, and at
        // -15 by as much to the left.
        const double a = c.angle * 0.017453292;
        const float endX = static_cast<float>(from.x + (kHeight - from.y) * std::tan(a));
        EXPECT_NEAR(shot->targetPosition.x, endX, 1e-3);
        EXPECT_FLOAT_EQ(shot->targetPosition.y, kHeight);
        // Flight time: the slanted distance to the top edge at the kind's speed.
        const double flight = (kHeight - from.y) / std::cos(a) / c.speed;
        // The cast rounds down, so frames - 1 is still short of the arrival, and the 3 frames
        // after that reach frames + 2, safely past it.
        const int frames = static_cast<int>(flight * 60);
        runFrames(frames - 1);
        EXPECT_TRUE(listed(model()->getProjectileArray(), shot.get())) << "left early";
        runFrames(3);
        EXPECT_FALSE(listed(model()->getProjectileArray(), shot.get()));
        EXPECT_EQ(shot->getParent(), nullptr);
        // Removal leaves the position alone, so the held shot still shows where it stopped.
        EXPECT_NEAR(shot->getPositionX(), endX, 1e-2);
        EXPECT_FLOAT_EQ(shot->getPositionY(), kHeight);
    }
}

TEST_F(ProjectileFlightTest, EnemyBulletsFlyOneAndAHalfScreenHeightsWhateverTheAim) {
    struct Case {
        const char* kind;
        EnemyShot fire;
        float speed;
        int damage;
    };
    // clang-format off
    const Case cases[] = {
        {"EnemyProjectile", [](const Vec2& a, const Vec2& b) { return EnemyProjectile::createProjectileAtPostion(a, b); }, 300, 20},
        {"EnemyProjectile2", [](const Vec2& a, const Vec2& b) { return EnemyProjectile2::createProjectileAtPostion(a, b); }, 240, 25},
        {"EnemyProjectile3", [](const Vec2& a, const Vec2& b) { return EnemyProjectile3::createProjectileAtPostion(a, b); }, 360, 25},
        {"EnemyProjectile4", [](const Vec2& a, const Vec2& b) { return EnemyProjectile4::createProjectileAtPostion(a, b); }, 360, 20},
    };
    // clang-format on
    const Vec2 muzzle(320, 800);
    // clang-format off
    const Vec2 aims[] = {Vec2(326, 792), Vec2(20, 0)};  // 10 points away; across the screen
    for (const Case& c : cases) {
        for (const Vec2& aim : aims) {
            SCOPED_TRACE(c.kind);
            eng::RefPtr<ProjectileBase> shot(c.fire(muzzle, aim));
            ASSERT_TRUE(shot);
            EXPECT_FLOAT_EQ(shot->speed, c.speed);
            EXPECT_EQ(shot->damage, c.damage);
            // Enemy bullets go in a list of their own and must stay out of the player's.
            EXPECT_TRUE(listed(model()->getEnemyProjectileArray(), shot.get()));
            EXPECT_FALSE(listed(model()->getProjectileArray(), shot.get()));
            EXPECT_NEAR(muzzle.distance(shot->targetPosition), 1.5f * kHeight, 1e-2);
            // Only the direction of the aim counts. For the near aim the offset (6, -8) has length
            // 10 and gives (0.6, -0.8), which is then stretched to the full flight length, so the
            // bullet flies on past the point aimed at.
            const Vec2 along = (aim - muzzle).normalized();
            EXPECT_NEAR((shot->targetPosition - muzzle).normalized().distance(along), 0, 1e-5);
            // Whole flight time in frames, rounded down, plus 2 to pass the arrival. Each shot is
            // thus over before the next one is fired.
            runFrames(static_cast<int>(1.5 * kHeight / c.speed * 60) + 2);
            EXPECT_FALSE(listed(model()->getEnemyProjectileArray(), shot.get()));
            EXPECT_EQ(shot->getParent(), nullptr);
        }
    }
}

// Aim and muzzle coincide, so their difference is zero and has no direction to normalize. The
// expected fallback is straight down, which is a rotation of 180 because the images point up.
TEST_F(ProjectileFlightTest, EnemyBulletAimedAtItsOwnMuzzleGoesStraightDown) {
    const Vec2 muzzle(200, 700);
    // clang-format on
    eng::RefPtr<ProjectileBase> shot(EnemyProjectile2::createProjectileAtPostion(muzzle, muzzle));
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->getRotation(), 180);
    EXPECT_FLOAT_EQ(shot->targetPosition.x, muzzle.x);
    EXPECT_FLOAT_EQ(shot->targetPosition.y, muzzle.y - 1.5f * kHeight);
    runFrames(30);
    EXPECT_FLOAT_EQ(shot->getPositionX(), muzzle.x);
    // 30 frames at 240 points a second are 120 points, which leaves 20 points of slack.
    EXPECT_LT(shot->getPositionY(), muzzle.y - 100);
}

TEST_F(ProjectileFlightTest, AimedBulletTurnsAlongItsLineAndTheSpinnerSpinsWithoutSwerving) {
    // Images point up: a bullet aimed straight right turns 90 degrees clockwise.
    eng::RefPtr<ProjectileBase> right(EnemyProjectile::createProjectileAtPostion(Vec2(100, 500), Vec2(400, 500)));
    EXPECT_FLOAT_EQ(right->getRotation(), 90);

    eng::RefPtr<ProjectileBase> spinner(EnemyProjectile3::createProjectileAtPostion(Vec2(320, 900), Vec2(320, 0)));
    // Taken after launch, so only the turn gained in flight is measured, whatever angle the aim
    // gave.
    const float start = spinner->getRotation();
    runFrames(60);
    // One and a half turns in a second. The rotation is expected to add up without wrapping at
    // 360, or the difference would not come out as 540.
    EXPECT_NEAR(spinner->getRotation() - start, 540, 1e-2);
    EXPECT_FLOAT_EQ(spinner->getPositionX(), 320);
    EXPECT_NEAR(spinner->getPositionY(), 900 - 360, 0.5);
}

TEST_F(ProjectileFlightTest, MissingPictureMakesNoShotAndListsNothing) {
    eng::FileUtils::instance().setAssetRoot(dataDir_);  // a folder without pictures
    // Pictures loaded earlier could still be served from the cache, and then the empty folder
    // would not matter.
    eng::TextureCache::instance().removeAllTextures();
    EXPECT_EQ(Projectile::createProjectileAtPostion(Vec2(10, 10), 0), nullptr);
    EXPECT_EQ(EnemyProjectile4::createProjectileAtPostion(Vec2(10, 10), Vec2(0, 0)), nullptr);
    // A failed creation must return null before anything is listed, so no half-made shot stays
    // behind.
    EXPECT_TRUE(model()->getProjectileArray().empty());
    EXPECT_TRUE(model()->getEnemyProjectileArray().empty());
}
