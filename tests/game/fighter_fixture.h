#pragma once
// The battle fixture with what the craft and its pickups need besides: the add-on, beam and
// pickup pictures, a laser sheet of tall frames, the clipped laser batch and the craft's body.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "effects/ClipSpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/Fighter1.h"
#include "player/ProjectileBase.h"
#include "projectile_battle_fixture.h"

namespace player_test {

class PlayerTest : public battle_test::BattleTest {
protected:
    static constexpr float kBeamFrameHeight = 1160;

    void SetUp() override {
        BattleTest::SetUp();
        const struct {
            const char* name;
            int w, h;
        } pictures[] = {
            {"Images/wingman.png", 40, 40},    {"Images/drone.png", 40, 40},
            {"Images/orbiter.png", 40, 40},    {"Images/laserHeader.png", 128, 64},
            {"Images/laserTail.png", 128, 96}, {"Images/hp.png", 44, 44},
            {"Images/dropitem1.png", 36, 36},  {"Images/dropitem2.png", 36, 36},
            {"Images/fighter.png", 80, 80},    {"SpriteSheet/laserSprite.png", 128, 1160},
        };
        for (const auto& p : pictures) battle_test::writePicture(root_, p.name, p.w, p.h);
        // Nine frame names over one tall picture: the beam only needs their size.
        std::ofstream plist(root_ + "/SpriteSheet/laserSprite.plist");
        plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (int i = 1; i <= 9; ++i)
            plist << "<key>laser" << i << ".png</key><dict><key>frame</key><string>{{0,0},{128,1160}}</string>"
                  << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  << "<key>sourceSize</key><string>{128,1160}</string></dict>";
        plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
              << "<key>textureFileName</key><string>laserSprite.png</string></dict></dict></plist>\n";
        plist.close();
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        ASSERT_EQ(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/laserSprite.plist"), 9u);
        ClipSpriteBatchNode* batch = ClipSpriteBatchNode::create("SpriteSheet/laserSprite.png");
        ASSERT_NE(batch, nullptr);
        layer()->addChild(batch, 3);
        layer()->setLaserBatch(batch);
    }

    void TearDown() override {
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        BattleTest::TearDown();
    }

    // A real craft on the battle layer, held by the game state, with its body when asked.
    Fighter1* makeCraft(const eng::Vec2& at = eng::Vec2(320, 200), bool withBody = false) {
        Fighter1* craft = Fighter1::create();
        EXPECT_NE(craft, nullptr);
        craft->setPosition(at);
        layer()->addChild(craft, 10);
        model()->setFighter(craft);
        if (withBody) addCraftBody(craft);
        return craft;
    }

    // The craft's body as the battle builds it: the six-point outline, density 10000.
    void addCraftBody(Fighter* craft) { layer()->createCraftBody(*craft); }

    // Keeps every shot ever seen in the craft's list, so counts never alias freed ones.
    struct ShotLog {
        std::vector<eng::RefPtr<ProjectileBase>> seen;
        std::set<ProjectileBase*> known;
        void sample() {
            for (auto& shot : model()->getProjectileArray())
                if (known.insert(shot.get()).second) seen.emplace_back(shot);
        }
        template <typename T>
        int count() const {
            int n = 0;
            for (auto& shot : seen) n += dynamic_cast<T*>(shot.get()) ? 1 : 0;
            return n;
        }
    };

    // Frame indices (from 0) at which `file` was played during `frames` frames.
    std::vector<int> soundFrames(const std::string& file, int frames, float dt, ShotLog* log = nullptr) {
        std::vector<int> at;
        for (int i = 0; i < frames; ++i) {
            const int before = soundsPlayed(file);
            runFrames(1, dt);
            if (log) log->sample();
            for (int n = soundsPlayed(file) - before; n > 0; --n) at.push_back(i);
        }
        return at;
    }

    template <typename T>
    std::vector<T*> extensionsOf(const Fighter* craft) const {
        std::vector<T*> found;
        for (auto& e : craft->extensions)
            if (auto* t = dynamic_cast<T*>(e.get())) found.push_back(t);
        return found;
    }
};

}  // namespace player_test
