// Flies a battle without a window, once per weapon family at its top level, and writes
// screenshots of the craft's weapon, the floor, the display and the effects:
//   zorvanth-battle-gallery OUT_DIR
// Drawn offscreen through GL ES 2 with the game's own assets; the settings live in a scratch
// folder, so the player's own saved game is never touched.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "battle/GameScene.h"
#include "effects/Lightning.h"
#include "enemies/ActionLagrangeTo.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "player/DronesExtension.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr float kStep = 1.0f / 60;

struct Shot {
    const char* name;
    int family;
    bool boosted;
};

class BattleGallery {
public:
    explicit BattleGallery(std::string outDir) : outDir_(std::move(outDir)) {}

    bool start() {
        std::string error;
        context_ = eng::OffscreenContext::create(kWidth, kHeight, &error);
        if (!context_) {
            std::fprintf(stderr, "zorvanth-battle-gallery: no GL ES 2 context: %s\n", error.c_str());
            return false;
        }
        device_ = std::make_unique<eng::GLES2RenderDevice>(context_->framebuffer(), kWidth, kHeight);
        renderer_ = std::make_unique<eng::Renderer>(device_.get());
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setRenderer(renderer_.get());
        scenes.setFrameSize(kWidth, kHeight);
        app_ = std::make_unique<GameApp>();
        return app_->applicationDidFinishLaunching();
    }

    void stop() {
        eng::SceneManager::instance().end();
        eng::SceneManager::instance().setRenderer(nullptr);
        eng::AutoreleasePool::current().drain();
        app_.reset();
        renderer_.reset();
        device_.reset();
        context_.reset();
    }

    // One battle of mission 1 with the craft at level 4 of `shot.family`.
    bool fly(const Shot& shot) {
        DataModel* model = DataModel::sharedDataModel();
        model->newGameData();
        model->setGameDifficulty("easy");
        model->fighterWeaponType = shot.family;
        model->fighterWeaponUpgrade = 4;
        eng::Scene* scene = GameScene::sceneWithMission(1);
        if (!scene) return false;
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.replaceScene(scene);
        frames(2);
        GameScene* layer = model->getGameLayer();
        if (!layer) return false;
        if (layer->tileMapSpeed() <= 0) layer->setTileMapSpeed(60);  // the floor scrolls even without mission data

        const eng::Vec2 start(320, 170);
        touch(layer, true, start);
        frames(40);  // the weapon is restored at 0.5 s
        if (shot.boosted) {
            if (Fighter* craft = model->getFighter()) craft->setUpgrade(5);
        }
        addEnemies(layer);
        // The finger sways the craft left and right while the enemies come in.
        for (int f = 0; f < 300; ++f) {  // past the craft's opening blink
            const float sway = 110 * std::sin(f * 0.03f);
            touch(layer, false, start + eng::Vec2(sway, 10 * std::sin(f * 0.07f)));
            if (f % 50 == 25) layer->gridEffectAtPosition(eng::Vec2(200 + f, 500));
            frames(1);
        }
        // Homing lasers live a fraction of a second: catch a fresh volley in flight, trails
        // drawn out and the drones' links still lit.
        if (shot.family == 3) {
            for (int f = 0; f < 120 && !freshVolley(model->getFighter()); ++f) frames(1);
            frames(8);
        }
        return save(shot.name);
    }

private:
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::SceneManager::instance().drawFrame(kStep);
    }

    // A drone has just launched its pair and lit its link.
    static bool freshVolley(const Fighter* craft) {
        if (!craft) return false;
        for (const auto& extension : craft->extensions) {
            const auto* drone = dynamic_cast<const DronesExtension*>(extension.get());
            if (drone && drone->lightning && drone->lightning->isVisible() && drone->fireTimer < 0.05f) return true;
        }
        return false;
    }

    void touch(GameScene* layer, bool began, const eng::Vec2& at) {
        finger_.start(0, at, at);
        std::vector<eng::Touch*> set{&finger_};
        if (began) layer->touchesBegan(set);
        else layer->touchesMoved(set);
    }

    // A few jets weaving down and back up along curves, firing at the craft now and then.
    void addEnemies(GameScene* layer) {
        static const char* const kFrames[] = {"enemy3.png", "enemy5.png", "enemy1.png", "enemy7.png", "enemy2.png"};
        for (int i = 0; i < 5; ++i) {
            auto* jet = new EnemyAircraft();
            if (!jet->initWithSpriteFrameName(kFrames[i]) && !jet->initWithFile("Images/enemyBullet.png")) {
                delete jet;
                continue;
            }
            jet->autorelease();
            const float x = 120.0f + 100.0f * static_cast<float>(i);
            jet->setPosition(x, 1000);
            jet->startWithHitPoints(40000);
            jet->setScore(100);
            jet->enterBattle(layer, 5);
            jet->defineShape();
            jet->scheduleLogic();
            const float depth = 520.0f + 70.0f * static_cast<float>(i % 3);
            const CurveConfig down{eng::Vec2(x + (i % 2 ? -90.0f : 90.0f), depth),
                                   eng::Vec2(x + (i % 2 ? 120.0f : -120.0f), 900),
                                   {}};
            const CurveConfig up{eng::Vec2(x, 820), eng::Vec2(x + (i % 2 ? -160.0f : 160.0f), depth - 60), {}};
            auto* weave = eng::Sequence::create(ActionLagrangeTo::create(2.0f + 0.3f * i, down, nullptr),
                                                ActionLagrangeTo::create(2.5f, up, nullptr));
            jet->runAction(eng::RepeatForever::create(weave));
            jet->schedule(
                [jet](float) {
                    if (Fighter* craft = DataModel::sharedDataModel()->getFighter())
                        EnemyProjectile::createProjectileAtPostion(jet->getBattlePosition(), craft->getPosition());
                },
                "galleryFire", 0.7f + 0.1f * i);
        }
    }

    bool save(const std::string& name) {
        const std::string path = outDir_ + "/" + name + ".png";
        if (!context_->savePng(path)) {
            std::fprintf(stderr, "zorvanth-battle-gallery: could not write %s\n", path.c_str());
            return false;
        }
        std::printf("%s (%u draw calls)\n", path.c_str(), eng::SceneManager::instance().getDrawCalls());
        return true;
    }

    std::string outDir_;
    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<GameApp> app_;
    eng::Touch finger_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fprintf(argc < 2 ? stderr : stdout,
                     "usage: %s OUT_DIR\nWrites a battle screenshot for each weapon family at level 4.\n", argv[0]);
        if (argc >= 2) return 0;
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    char scratch[] = "/tmp/zv-battle-gallery-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    eng::KeyValueStore::instance().setDirectory(scratch);
    srand48(20);

    const Shot shots[] = {
        {"battle_spread_level4", 1, false},
        {"battle_laser_level4", 2, false},
        {"battle_laser_level4_boosted", 2, true},
        {"battle_homing_level4", 3, false},
    };
    BattleGallery gallery(argv[1]);
    bool ok = gallery.start();
    for (const Shot& shot : shots) ok = ok && gallery.fly(shot);
    gallery.stop();
    std::filesystem::remove_all(scratch, ec);
    return ok ? 0 : 1;
}
