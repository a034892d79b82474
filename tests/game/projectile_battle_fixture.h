#pragma once
// A small headless battle for the logic of enemies, shots and the display: the null render
// device, a 640 x 960 window, a running scene with a bare battle layer (physics world with the
// screen border, the two shared particle batches), small generated pictures and a clean game
// state. Frames run through the real scene manager; the battle's physics step and body sync
// run every frame as the battle's tick does them.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"
#include "enemies/EnemyAircraft.h"
#include "player/Fighter.h"
#include "support/SceneTest.h"
#include "support/TestPictures.h"

namespace battle_test {

using zvtest::writePicture;

class BattleTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 640, kHeight = 960;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        char assets[] = "/tmp/zv-battle-assets-XXXXXX";
        root_ = mkdtemp(assets);
        char data[] = "/tmp/zv-battle-data-XXXXXX";
        dataDir_ = mkdtemp(data);
        const struct {
            const char* name;
            int w, h;
        } pictures[] = {
            {"Images/fire.png", 32, 32},
            {"Images/line.png", 16, 16},
            {"Images/streak1.png", 64, 16},
            {"Images/bullet.png", 8, 24},
            {"Images/bullet2.png", 8, 20},
            {"Images/enemyBullet.png", 12, 12},
            {"Images/enemyBullet2.png", 12, 12},
            {"Images/enemyBullet3.png", 14, 14},
            {"Images/enemy.png", 64, 48},
            {"Images/fighter.png", 76, 76},
            {"Images/buttons/pause.png", 60, 60},
            {"Images/buttons/bomb.png", 80, 80},
            {"Images/buttons/bombDisable.png", 80, 80},
        };
        for (const auto& p : pictures) writePicture(root_, p.name, p.w, p.h);
        eng::FileUtils::instance().setAssetRoot(root_);
        eng::KeyValueStore::instance().setDirectory(dataDir_);
        eng::TextureCache::instance().removeAllTextures();
        eng::AudioPlayer::instance().clearRecordedEvents();
        DataModel::purgeSharedDataModel();
        srand48(6);
        scene_ = zvtest::runEmptyScene(kWidth, kHeight, &renderer_);
        buildBattleLayer();
    }

    void TearDown() override {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        if (scenes.isPaused()) scenes.resume();
        DataModel::sharedDataModel()->clearData();
        layer_ = nullptr;
        scene_ = nullptr;
        scenes.end();
        scenes.setRenderer(nullptr);
        eng::AutoreleasePool::current().drain();
        DataModel::purgeSharedDataModel();
        eng::TextureCache::instance().removeAllTextures();
        std::system(("rm -rf " + root_ + " " + dataDir_).c_str());
    }

    // The battle layer as far as shots and enemies use it.
    void buildBattleLayer() {
        auto* layer = new GameScene();
        ASSERT_TRUE(layer->initWithColor(eng::Color4B(0, 0, 0, 0)));
        layer->autorelease();
        layer_ = layer;
        layer->setEnemyBulletSpeed(300);
        layer->setEnemyJetSpeed(200);
        layer->setTileMapSpeed(60);
        layer->createPhysics();  // no craft yet: the world and its screen border
        DataModel* model = DataModel::sharedDataModel();
        model->setGameLayer(layer);
        scene_->addChild(layer, 1);
        eng::ParticleBatch* lines = eng::ParticleBatch::create("Images/line.png", 2000);
        eng::ParticleBatch* sparks = eng::ParticleBatch::create("Images/fire.png", 600);
        layer->addChild(lines, 0);
        layer->addChild(sparks, 4);
        model->setParticleBatchNode(lines);
        model->setParticleBatchNode2(sparks);
        // The tick's first two steps: physics, then every body's node to its body.
        layer->schedule(
            [layer](float dt) {
                layer->world()->Step(dt, 8, 1);
                for (b2Body* body = layer->world()->GetBodyList(); body; body = body->GetNext()) {
                    auto* node = reinterpret_cast<eng::Node*>(body->GetUserData().pointer);
                    if (node) node->setPosition(body->GetPosition().x * 32, body->GetPosition().y * 32);
                }
            },
            "physics", 0);
    }

    void runFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) eng::SceneManager::instance().drawFrame(dt);
    }
    // Runs frames until `done` holds (true) or `limit` frames pass (false).
    template <typename Pred>
    bool runUntil(Pred done, int limit, float dt = kFrame) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng::SceneManager::instance().drawFrame(dt);
        }
        return done();
    }

    // A still enemy on the battle layer with a circle hit shape of radius 32 (its picture is
    // 64 x 48).
    eng::RefPtr<EnemyAircraft> enemyAt(const eng::Vec2& at, float hitPoints, int score = 0) {
        auto* enemy = new EnemyAircraft();
        EXPECT_TRUE(enemy->initWithFile("Images/enemy.png"));
        enemy->autorelease();
        enemy->setPosition(at);
        enemy->startWithHitPoints(hitPoints);
        enemy->setScore(score);
        enemy->enterBattle(layer_, 5);
        enemy->defineShape();
        return eng::RefPtr<EnemyAircraft>(enemy);
    }
    // Among the live enemies.
    static bool isLiveEnemy(const EnemyAircraft* e) {
        const auto& list = model()->getEnemyArray();
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    // A craft on the battle layer, registered in the game state.
    Fighter* placeFighter(const eng::Vec2& at) {
        auto* craft = new Fighter();
        EXPECT_TRUE(craft->initWithFile("Images/fighter.png"));
        craft->autorelease();
        craft->setPosition(at);
        layer_->addChild(craft, 10);
        model()->setFighter(craft);
        return craft;
    }

    static DataModel* model() { return DataModel::sharedDataModel(); }
    GameScene* layer() { return layer_.get(); }
    static size_t sparksCount() { return model()->getParticleBatchNode2()->getChildrenCount(); }
    static size_t linesCount() { return model()->getParticleBatchNode()->getChildrenCount(); }
    static int soundsPlayed(const std::string& file) {
        const auto& events = eng::AudioPlayer::instance().recordedEvents();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const eng::AudioEvent& e) {
            return e.what == "playEffect" && e.file == file;
        }));
    }
    int bodyCount() const { return layer_->world()->GetBodyCount(); }

    std::string root_;
    std::string dataDir_;
    eng::NullRenderDevice device_{static_cast<int>(kWidth), static_cast<int>(kHeight)};
    eng::Renderer renderer_{&device_};
    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<GameScene> layer_;
};

}  // namespace battle_test
