#pragma once
// A battle for the big bosses: the rules battle plus their pictures at their real sizes, slow
// enemy bullets (so that every bullet of a pattern is still in flight when it is counted), and
// helpers reading the bullets' lines of fire.
#include <cmath>
#include <string>
#include <vector>

#include "bullet_headings.h"
#include "player/EnemyProjectile.h"
#include "squadron_fixture.h"

namespace boss_test {

using eng::Vec2;

// The big bosses' pictures at their real sizes under `root`.
inline void writeBossPictures(const std::string& root) {
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"Images/enemy/boss1.png", 288, 288}, {"Images/enemy/boss3.png", 360, 160},
        {"Images/enemy/boss4.png", 200, 304}, {"Images/enemy/boss5.png", 300, 260},
        {"Images/enemy/turret.png", 56, 56},
    };
    for (const auto& p : pictures) rules_test::writePicture(root, p.name, p.w, p.h);
}

class BossTest : public rules_test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        writeBossPictures(root_);
        layer()->setEnemyBulletSpeed(1);
    }

    // Every enemy bullet in flight, oldest first.
    static std::vector<EnemyProjectile*> bullets() {
        std::vector<EnemyProjectile*> all;
        for (const auto& b : model()->getEnemyProjectileArray())
            if (auto* e = dynamic_cast<EnemyProjectile*>(b.get())) all.push_back(e);
        return all;
    }
    // Where a bullet was fired from (it has hardly moved) and its heading in radians.
    static double headingOf(const EnemyProjectile* b) { return bullet_test::headingOf(b); }
    // Fired from `muzzle`: the slow bullets drift a few points in the seconds a pattern lasts.
    static ::testing::AssertionResult firedFrom(const EnemyProjectile* b, const Vec2& muzzle) {
        if (b->getPosition().distance(muzzle) <= 8) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << b->getPositionX() << ", " << b->getPositionY()
                                             << "), not from (" << muzzle.x << ", " << muzzle.y << ")";
    }
    // Difference of two headings, folded into (-pi, pi].
    static double turnBetween(double a, double b) { return bullet_test::turnBetween(a, b); }
};

}  // namespace boss_test
