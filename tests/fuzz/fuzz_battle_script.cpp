// Any bytes as a level script, played by a real battle of the first easy mission on the null
// renderer for a few hundred frames: every entry is sent out by the spawner, so each kind sets
// itself up from whatever attributes the entry carries, then flies, fires and is hit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "battle/LevelScript.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/Scene.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr int kFrames = 300;
constexpr float kStep = 1.0f / 60;
// The whole script is within reach at once: one entry starts per frame.
constexpr float kScrolledFarAhead = 1.0e6f;

HostRunner& runner() {
    static eng::NullRenderDevice device(kWidth, kHeight);
    static HostRunner* host = [] {
        char pattern[] = "/tmp/zv-fuzz-battle-XXXXXX";
        eng::KeyValueStore::instance().setDirectory(mkdtemp(pattern));
        eng::FileUtils::instance().setAssetRoot(ZV_DEFAULT_ASSET_ROOT);
        auto* h = new HostRunner();
        if (!h->launch(&device, kWidth, kHeight)) std::abort();
        return h;
    }();
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HostRunner& host = runner();
    LevelPath script;
    parseLevelScript(reinterpret_cast<const char*>(data), size, script);
    if (script.empty()) return 0;

    srand48(7);
    DataModel* model = DataModel::sharedDataModel();
    model->newGameData();
    model->setGameDifficulty("easy");
    model->fighterWeaponType = homingWeapon;
    model->fighterWeaponUpgrade = 2;
    eng::Scene* battle = GameScene::sceneWithMission(1);
    GameScene* layer = model->getGameLayer();
    if (!battle || !layer) std::abort();  // the game's own mission must build
    layer->script().levelPaths().clear();
    layer->script().levelPaths().push_back(script);
    layer->script().setScrollPosition(kScrolledFarAhead);
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.replaceScene(battle);

    // A finger down on the craft: it fires from the first touch on.
    const int finger = 0;
    float x = kWidth * 0.5f, y = kHeight - 200.0f;
    host.frame(kStep);
    host.touchesBegin(1, &finger, &x, &y);
    for (int i = 0; i < kFrames; ++i) {
        x = kWidth * (0.5f + 0.3f * static_cast<float>((i / 40) % 3 - 1));
        host.touchesMove(1, &finger, &x, &y);
        if (i == kFrames / 2) layer->bombTrigger();
        host.frame(kStep);
    }
    host.touchesEnd(1, &finger, &x, &y);
    scenes.replaceScene(eng::Scene::create());
    host.frame(kStep);
    model->clearData();
    eng::AutoreleasePool::current().drain();
    return 0;
}
