#pragma once
// Helpers the larger kinds share: making one from a script entry, joining the shared batch of
// their picture, reading script attributes, the mid-bosses' hull and the ring of eight bullets.
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <string_view>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/HitOutlines.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SpriteBatch.h"

namespace enemy_volley {

// Big enemies sit in their picture's batch just above the floor.
constexpr int kSharedBatchZ = 1;

// Puts `sprite` in the shared batch of `file` under the battle layer (or on the layer itself
// when the batch cannot be made).
inline void joinSharedBatch(eng::Sprite* sprite, const char* file) {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer) return;
    if (eng::SpriteBatch* batch = BattleRoster::current().sharedSpriteBatch(file, layer, kSharedBatchZ))
        batch->addChild(sprite);
    else layer->addChild(sprite, kSharedBatchZ);
}

// The text of an attribute; empty when absent.
inline std::string_view attributeText(const ScriptAttributes& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? std::string_view() : std::string_view(it->second);
}

// A new autoreleased `Kind` set up from a script entry's attributes; null when it cannot be.
template <class Kind>
Kind* createWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score) {
    auto* enemy = new Kind();
    return eng::autoreleaseIfInit(enemy, enemy->initEnemyAircraftWithInfo(info, type, hitPoint, score));
}

// Enters `enemy` in the battle's enemy list and reads its start point (script units are half
// points), its path and whether the path is shifted to the start.
inline void enlistWithStartAndPath(EnemyAircraft* enemy, const ScriptAttributes& info) {
    BattleRoster::current().enemies().push_back(enemy);
    enemy->setStartPosition(
        {2 * scriptFloat(attributeText(info, "pos_x")), 2 * scriptFloat(attributeText(info, "pos_y"))});
    enemy->setPathName(attributeText(info, "path"));
    enemy->setShiftPath(scriptBool(attributeText(info, "path_align")));
}

// The mid-bosses' five-sided hull (owned by the caller).
inline b2Shape* newMidBossHull() { return hit_outline::newPolygon(hit_outline::kMidBoss); }

// Inside the window, borders included.
inline bool insideWindow(const eng::Vec2& p) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    return p.x >= 0 && p.x <= win.width && p.y >= 0 && p.y <= win.height;
}

// Makes one bullet of a kind from `from` towards `to`; kinds that pick their bullet from a
// table keep one of these.
using ShotMaker = void (*)(const eng::Vec2& from, const eng::Vec2& to);

template <class Bullet>
void shoot(const eng::Vec2& from, const eng::Vec2& to) {
    Bullet::createProjectileAtPostion(from, to);
}

// One bullet from `muzzle` towards `angle` radians (0 right, anticlockwise), a screen height out.
inline void fireAtAngle(ShotMaker bullet, const eng::Vec2& muzzle, double angle) {
    const double reach = eng::SceneManager::instance().getWinSize().height;
    const eng::Vec2 to(static_cast<float>(muzzle.x + reach * std::cos(angle)),
                       static_cast<float>(muzzle.y + reach * std::sin(angle)));
    bullet(muzzle, to);
}

template <class Bullet>
void fireAtAngle(const eng::Vec2& muzzle, double angle) {
    fireAtAngle(&shoot<Bullet>, muzzle, angle);
}

// Eight bullets from `muzzle`, the first at angle `a` (radians, 0 pointing right), the rest
// an eighth of a turn further clockwise each.
inline void fireRingOfEight(ShotMaker bullet, const eng::Vec2& muzzle, double a) {
    constexpr double kStep = -3.14159265358979323846 / 4;
    for (int i = 0; i < 8; ++i) fireAtAngle(bullet, muzzle, a + i * kStep);
}

template <class Bullet>
void fireRingOfEight(const eng::Vec2& muzzle, double a) {
    fireRingOfEight(&shoot<Bullet>, muzzle, a);
}

}  // namespace enemy_volley
