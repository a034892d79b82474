#pragma once
// A battle for jets, the spawner and the rules: the shared headless battle plus the enemy
// sheet's thirteen jet frames (48 x 48 points each), the pickup pictures, a craft body like
// the battle's, and helpers for script entries and paths.
#include <box2d/box2d.h>

#include <initializer_list>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyPath.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/ProjectileBase.h"
#include "projectile_battle_fixture.h"

namespace rules_test {

using battle_test::writePicture;
using eng::Vec2;

class RulesTest : public battle_test::BattleTest {
protected:
    static constexpr float kJetSize = 48;

    void SetUp() override {
        BattleTest::SetUp();
        const char* extra[] = {"Images/wingman.png",   "Images/orbiter.png",   "Images/drone.png",
                               "Images/dropitem1.png", "Images/dropitem2.png", "Images/hp.png",
                               "Images/shipTrail.png"};
        for (const char* name : extra) writePicture(root_, name, 32, 32);
        writePicture(root_, "SpriteSheet/enemySprite.png", 13 * 48, 48);
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
        for (int i = 1; i <= 13; ++i) {
            eng::SpriteFrame* frame = eng::SpriteFrame::create("SpriteSheet/enemySprite.png",
                                                               eng::Rect((i - 1) * kJetSize, 0, kJetSize, kJetSize));
            frames.addSpriteFrame(frame, "enemy" + std::to_string(i) + ".png");
        }
        model()->setGameDifficulty("easy");
    }

    void TearDown() override {
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        BattleTest::TearDown();
    }

    // A script entry's attributes.
    static ScriptAttributes entry(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        ScriptAttributes a;
        for (const auto& p : pairs) a[p.first] = p.second;
        return a;
    }

    // A path in the cache, points in screen points.
    static void addPath(const char* name, std::initializer_list<Vec2> points) {
        EnemyPath* path = EnemyPath::create();
        path->mutablePoints().assign(points.begin(), points.end());
        model()->getPreloadPaths()[name] = path;
    }

    // The craft's dynamic body at `at`, carrying `node` (or nothing) as the battle makes it.
    b2Body* addFighterBody(const Vec2& at, eng::Node* node) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x / 32, at.y / 32);
        def.fixedRotation = true;
        def.userData.pointer = reinterpret_cast<uintptr_t>(node);
        b2Body* body = layer()->world()->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 10000);
        layer()->setCraftBody(body);
        return body;
    }

    static DataModel::EnemyArray& enemies() { return model()->getEnemyArray(); }
    static void clearEnemyBullets() {
        auto& bullets = model()->getEnemyProjectileArray();
        while (!bullets.empty()) bullets.back()->removeProjectileAnimated(false);
    }
    template <class T>
    static int countEnemyBullets() {
        int n = 0;
        for (const auto& b : model()->getEnemyProjectileArray())
            if (typeid(*b) == typeid(T)) ++n;
        return n;
    }
};

}  // namespace rules_test
