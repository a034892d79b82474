#pragma once
// What the big single-sprite bosses share: their creation on the battle layer, the entry they
// read, the timer keys of their patterns and the bullet patterns (rings of eight, angled
// streams, shots at the craft) they are built from.
#include <box2d/box2d.h>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyVolley.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "player/Fighter.h"

namespace boss {

// Timer keys of the fire patterns, by what they fire.
constexpr const char* kRingsKey = "rings";
constexpr const char* kSpiralKey = "spiral";
constexpr const char* kStreamsKey = "streams";
constexpr const char* kAimedBurstKey = "aimedBurst";

constexpr double kPi = 3.14159265358979323846;

inline eng::Size winSize() { return eng::SceneManager::instance().getWinSize(); }

// The sprite from `image`, straight on the battle layer at z 1 (bosses are not batched), tinted.
bool initBossSprite(EnemyAircraft& boss, const char* image, const eng::Color3B& tint);

// Lists the boss and reads its entry as every enemy does ("speed" is ignored: each boss has its
// own fixed `speed`), then puts it at `start`.
void readBossInfo(EnemyAircraft& boss, const ScriptAttributes& info, float speed, const eng::Vec2& start);

// Replaces the boss's hit shape by a polygon of `outline` kept in its vertex order.
void setHitPolygon(EnemyAircraft& boss, const b2Vec2* outline, int count);

using enemy_volley::fireAtAngle;
using enemy_volley::fireRingOfEight;
using enemy_volley::ShotMaker;

// One bullet from `muzzle` at the craft; nothing without a craft.
inline void fireAtFighter(ShotMaker bullet, const eng::Vec2& muzzle) {
    if (Fighter* fighter = BattleRoster::current().fighter()) bullet(muzzle, fighter->getPosition());
}

template <class Bullet>
void fireAtFighter(const eng::Vec2& muzzle) {
    fireAtFighter(&enemy_volley::shoot<Bullet>, muzzle);
}

// Two-phase creation of a boss kind.
template <class Boss>
Boss* createBoss(const ScriptAttributes& info, int hitPoint, int score) {
    Boss* b = new Boss();
    return eng::autoreleaseIfInit(b, b->initEnemyAircraftWithInfo(info, hitPoint, score));
}

// Counts one shot of a pattern; at `limit` shots resets the count, stops the pattern and
// returns true.
inline bool countShot(EnemyAircraft& boss, int& count, int limit, const char* key) {
    if (++count < limit) return false;
    count = 0;
    boss.unschedule(key);
    return true;
}

}  // namespace boss
