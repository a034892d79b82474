#pragma once
// Helpers the larger kinds share: joining the shared batch of their picture, reading a script
// attribute, and the ring of eight bullets.
#include <cmath>
#include <string_view>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "battle/LevelScript.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SpriteBatch.h"

namespace enemy_volley {

// Big enemies sit in their picture's batch just above the floor.
constexpr int kSharedBatchZ = 1;

// Puts `sprite` in the shared batch of `file` under the battle layer (or on the layer itself
// when the batch cannot be made).
inline void joinSharedBatch(eng::Sprite* sprite, const char* file) {
    DataModel* model = DataModel::sharedDataModel();
    GameScene* layer = model->getGameLayer();
    if (!layer) return;
    if (eng::SpriteBatch* batch = model->sharedSpriteBatch(file, layer, kSharedBatchZ))
        batch->addChild(sprite);
    else
        layer->addChild(sprite, kSharedBatchZ);
}

// The text of an attribute; empty when absent.
inline std::string_view attributeText(const ScriptAttributes& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? std::string_view() : std::string_view(it->second);
}

// Inside the window, borders included.
inline bool insideWindow(const eng::Vec2& p) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    return p.x >= 0 && p.x <= win.width && p.y >= 0 && p.y <= win.height;
}

// Eight bullets from `muzzle`, the first at angle `a` (radians, 0 pointing right), the rest
// an eighth of a turn further clockwise each.
template <class Bullet>
void fireRingOfEight(const eng::Vec2& muzzle, double a) {
    const double reach = eng::SceneManager::instance().getWinSize().height;
    constexpr double kStep = -3.14159265358979323846 / 4;
    for (int i = 0; i < 8; ++i) {
        const double angle = a + i * kStep;
        const eng::Vec2 to(static_cast<float>(muzzle.x + reach * std::cos(angle)),
                           static_cast<float>(muzzle.y + reach * std::sin(angle)));
        Bullet::createProjectileAtPostion(muzzle, to);
    }
}

}  // namespace enemy_volley
