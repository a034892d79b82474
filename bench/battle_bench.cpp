// One battle frame at its busiest for the craft: laser level 4 and boosted, 60 enemies weaving
// on curved paths, 400 enemy bullets, and the floor rippling. Counts heap allocations and draw
// calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchSupport.h"
#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "enemies/ActionLagrangeTo.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter1.h"
#include "player/LaserBeam.h"

namespace {

using zvbench::Backend;

constexpr int kFrameWidth = 640, kFrameHeight = 960;

void useScratchSettings() {
    static char folder[] = "/tmp/zv-bench-battle-XXXXXX";
    static bool made = mkdtemp(folder) != nullptr;
    if (made) eng::KeyValueStore::instance().setDirectory(folder);
}

// Plays nothing and keeps nothing: the headless backend's request log is a test aid whose
// growth would be counted against the frame. On a phone the mixer keeps no such log.
class SilentAudio : public eng::AudioBackend {
public:
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool) override { return ++lastHandle_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void stopBackgroundMusic() override { playing_ = false; }
    void pauseBackgroundMusic() override { playing_ = false; }
    void resumeBackgroundMusic() override { playing_ = true; }
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void setBackgroundMusicVolume(float) override {}

private:
    unsigned lastHandle_ = 0;
    bool playing_ = false;
};

struct SilentAudioScope {
    SilentAudioScope() { eng::AudioPlayer::instance().setBackend(std::make_unique<SilentAudio>()); }
    ~SilentAudioScope() { eng::AudioPlayer::instance().setBackend(eng::createNullAudioBackend()); }
};

// Jets weaving in the upper two thirds, out of the craft's way, too tough to die.
void addWeavingJets(GameScene* layer, int count) {
    static const char* const kFrames[] = {"enemy1.png", "enemy2.png", "enemy3.png", "enemy5.png", "enemy7.png"};
    for (int i = 0; i < count; ++i) {
        auto* jet = new EnemyAircraft();
        if (!jet->initWithSpriteFrameName(kFrames[i % 5])) {
            delete jet;
            continue;
        }
        jet->autorelease();
        const float x = 50.0f + static_cast<float>(i % 10) * 60.0f;
        const float y = 480.0f + static_cast<float>(i / 10) * 70.0f;
        jet->setPosition(x, y);
        jet->hitPoint = jet->fullHitPoint = 1e12f;
        jet->enterBattle(layer, 5);
        jet->defineShape();
        jet->scheduleLogic();
        const float side = i % 2 ? -1.0f : 1.0f;
        const CurveConfig out{eng::Vec2(x + side * 40, y - 30), eng::Vec2(x + side * 30, y + 40), {}};
        const CurveConfig back{eng::Vec2(x, y), eng::Vec2(x - side * 30, y - 50), {}};
        jet->runAction(eng::RepeatForever::create(eng::Sequence::create(
            ActionLagrangeTo::create(1.5f, out, nullptr), ActionLagrangeTo::create(1.7f, back, nullptr))));
    }
}

template <Backend kBackend>
void BM_BattleFrameLaserBoosted(benchmark::State& state) {
    auto setup = zvbench::RenderSetup::createOrSkip(state, kBackend, kFrameWidth, kFrameHeight);
    if (!setup) return;
    useScratchSettings();
    const SilentAudioScope quiet;
    srand48(11);
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty("easy");
    model->fighterWeaponType = laserBeamWeapon;
    model->fighterWeaponUpgrade = 4;
    eng::Scene* battle = GameScene::sceneWithMission(1);
    GameScene* layer = model->getGameLayer();
    if (!battle || !layer) {
        state.SkipWithError("the battle did not build");
        return;
    }
    eng::SceneManager::instance().runWithScene(battle);
    zvbench::runFrame(setup.get());
    if (layer->tileMapSpeed() <= 0) layer->setTileMapSpeed(60);
    layer->setEnemyBulletSpeed(20);  // slow bullets live for the whole run
    addWeavingJets(layer, 60);
    layer->script().levelPaths().clear();  // no script: exactly these enemies, and the sky never clears

    eng::Touch finger;
    finger.start(0, eng::Vec2(320, 170), eng::Vec2(320, 170));
    layer->touchesBegan({&finger});
    zvbench::runFrames(setup.get(), 40);  // the weapon comes back at 0.5 s
    auto* craft = dynamic_cast<Fighter1*>(model->getFighter());
    if (!craft || craft->weaponType != laserBeamWeapon || craft->upgrade != 4) {
        state.SkipWithError("the craft did not take its laser");
        return;
    }
    craft->setUpgrade(5);  // boost
    for (int i = 0; i < 400; ++i) {
        const eng::Vec2 from(16 + (i % 20) * 32.0f, 330 + (i / 20) * 30.0f);
        EnemyProjectile::createProjectileAtPostion(from, from + eng::Vec2((i % 3 - 1) * 40.0f, 100));
    }
    // Once a second: a ripple on the floor, and the boost topped up so it never runs out.
    layer->schedule(
        [layer, craft](float) {
            layer->gridEffectAtPosition(eng::Vec2(120 + std::rand() % 400, 300 + std::rand() % 500));
            if (craft->boostTimer < 5) craft->setUpgrade(5);
        },
        "benchRipple", 1.0f);

    zvbench::benchmarkFrames(state, setup.get(), 240);
    state.counters["enemies"] = static_cast<double>(model->getEnemyArray().size());
    state.counters["bullets"] = static_cast<double>(model->getEnemyProjectileArray().size());
    state.counters["boost_s"] = craft->boostTimer;
    if (model->getFighter() != craft) state.SkipWithError("the craft was lost during the run");
    eng::SceneManager::instance().end();
    model->clearData();
}
BENCHMARK_TEMPLATE(BM_BattleFrameLaserBoosted, Backend::Null)
    ->Name("BM_BattleFrameLaserBoosted/null_device")
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BattleFrameLaserBoosted, Backend::GLES2)
    ->Name("BM_BattleFrameLaserBoosted/gles2")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
