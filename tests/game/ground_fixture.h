#pragma once
// A battle for the floor units and the big enemies: the jets' battle plus their pictures at
// their real sizes, a craft with its hit shape, the collision pass and the spawner running,
// and helpers for script entries, bullet counts and shots.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "battle/LevelScript.h"
#include "player/Fighter1.h"
#include "player/Projectile.h"
#include "squadron_fixture.h"

namespace ground_test {

using eng::Vec2;

class GroundTest : public rules_test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        const struct {
            const char* name;
            int w, h;
        } pictures[] = {
            {"Images/enemy/object.png", 64, 64},
            {"Images/enemy/turret.png", 56, 56},
            {"Images/enemy/midboss1.png", 208, 120},
            {"Images/enemy/battleship.png", 120, 120},
        };
        for (const auto& p : pictures) battle_test::writePicture(root_, p.name, p.w, p.h);
        model()->setTotalScore(0);
    }

    // The craft of the battle, past its opening invincibility.
    Fighter1* placeCraft(const Vec2& at) {
        auto* craft = new Fighter1();
        EXPECT_TRUE(craft->init());
        craft->autorelease();
        craft->blinkDone();
        craft->setPosition(at);
        layer()->addChild(craft, 10);
        model()->setFighter(craft);
        return craft;
    }
    void runSpawnerAndCollisions() {
        layer()->schedule([this](float) { layer()->collisionDetection(); }, "collisions", 0);
        layer()->schedule([this](float dt) { layer()->spawnsEnemy(dt); }, "spawner", 0);
        layer()->script().setScrollPosition(480);
    }
    static eng::RefPtr<ScriptEntry> scriptEntry(const char* name,
                                                std::initializer_list<std::pair<const char*, const char*>> attrs,
                                                int hp = -1, int score = -1) {
        eng::RefPtr<ScriptEntry> e(new ScriptEntry());
        e->release();
        e->name = name;
        e->attribute = entry(attrs);
        e->attribute["pos_y"] = "0";
        // Split over two attributes each, as the missions write them.
        if (hp >= 0)
            e->child["hp"] = entry({{"a", std::to_string(hp - hp / 3).c_str()}, {"b", std::to_string(hp / 3).c_str()}});
        if (score >= 0)
            e->child["score"] =
                entry({{"a", std::to_string(score / 2).c_str()}, {"b", std::to_string(score - score / 2).c_str()}});
        return e;
    }
    // A shot of the craft's at `at` that kills anything it touches.
    static void killingShotAt(const Vec2& at) {
        Projectile* shot = Projectile::createProjectileAtPostion(at, 0);
        shot->damage = 1000000;
    }
    template <class T>
    static std::vector<ProjectileBase*> bulletsOf() {
        std::vector<ProjectileBase*> out;
        for (const auto& b : model()->getEnemyProjectileArray())
            if (typeid(*b) == typeid(T)) out.push_back(b.get());
        return out;
    }
    // Pickups lying on the battle layer.
    size_t pickupCount() const {
        size_t n = 0;
        for (eng::Node* child : layer_->getChildren())
            if (dynamic_cast<DropItem*>(child)) ++n;
        return n;
    }
};

}  // namespace ground_test
