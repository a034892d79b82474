#pragma once
// What the big single-sprite bosses share: their creation on the battle layer, the entry they
// read, the verbatim hit polygons, and the bullet patterns (rings of eight, angled streams,
// shots at the craft) and the random waypoint hops they are built from.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

#include "app/DataModel.h"
#include "battle/LevelScript.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"
#include "engine/core/SceneManager.h"
#include "enemies/EnemyAircraft.h"
#include "player/Fighter.h"

namespace boss {

// Timer keys of the fire patterns.
constexpr const char* kFireKey = "fire";
constexpr const char* kFire2Key = "fire2";
constexpr const char* kFire3Key = "fire3";
constexpr const char* kFire4Key = "fire4";

constexpr double kPi = 3.14159265358979323846;

inline eng::Size winSize() { return eng::SceneManager::instance().getWinSize(); }

// The sprite from `image`, straight on the battle layer at z 1 (bosses are not batched), tinted.
bool initBossSprite(EnemyAircraft& boss, const char* image, const eng::Color3B& tint);

// Lists the boss and reads its entry as every enemy does ("speed" is ignored: each boss has its
// own fixed `speed`), then puts it at `start`.
void readBossInfo(EnemyAircraft& boss, const ScriptAttributes& info, float speed, const eng::Vec2& start);

// A hit polygon kept in the given vertex order (the outlines are convex, anticlockwise).
void setHitPolygon(EnemyAircraft& boss, const b2Vec2* vertices, int count);

// One bullet from `muzzle` towards `angle` radians (0 right, anticlockwise), a screen height out.
template <class Bullet>
void fireAtAngle(const eng::Vec2& muzzle, double angle) {
    const double reach = winSize().height;
    const eng::Vec2 to(static_cast<float>(muzzle.x + reach * std::cos(angle)),
                       static_cast<float>(muzzle.y + reach * std::sin(angle)));
    Bullet::createProjectileAtPostion(muzzle, to);
}

// Eight bullets from `muzzle`, the first at `angle`, the rest an eighth turn apart clockwise.
template <class Bullet>
void fireRingOfEight(const eng::Vec2& muzzle, double angle) {
    for (int i = 0; i < 8; ++i) fireAtAngle<Bullet>(muzzle, angle + i * (-kPi / 4));
}

// One bullet from `muzzle` at the craft; nothing without a craft.
template <class Bullet>
void fireAtFighter(const eng::Vec2& muzzle) {
    if (Fighter* fighter = DataModel::sharedDataModel()->getFighter())
        Bullet::createProjectileAtPostion(muzzle, fighter->getPosition());
}

// Two-phase creation of a boss kind.
template <class Boss>
Boss* createBoss(const ScriptAttributes& info, int hitPoint, int score) {
    Boss* b = new Boss();
    if (b->initEnemyAircraftWithInfo(info, hitPoint, score)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

// The hop of the flying bosses: to one of four waypoints at random (the current one may come
// again), open fire, five seconds later the aimed bursts, and the next hop at once.
template <class Boss>
void hopToRandomWaypoint(Boss* b) {
    const eng::Size win = winSize();
    const eng::Vec2 waypoints[4] = {{win.width / 2, win.height - 140},
                                    {win.width / 2, 0.65f * win.height},
                                    {100, 0.65f * win.height},
                                    {win.width - 50, 0.65f * win.height}};
    const eng::Vec2 target = waypoints[lrand48() % 4];
    const float duration = b->getPosition().distance(target) / b->moveSpeed;
    b->runAction(eng::Sequence::create(
        eng::EaseSineInOut::create(eng::MoveTo::create(duration, target)),
        eng::CallFunc::create([b]() { b->startFire(); }), eng::DelayTime::create(5.0f),
        eng::CallFunc::create([b]() { b->startFire2(); }),
        eng::CallFunc::create([b]() { b->methodForParsingPath(); })));
}

// After a hop: either the twin streams (every 0.05 s, the first at once) or the rings.
template <class Boss>
void startStreamsOrRings(Boss* b) {
    b->shotCount = 0;
    if (lrand48() % 2 == 1) {
        b->schedule([b](float dt) { b->fire3(dt); }, kFire3Key, 0.05f);
        b->fire3(0);
    } else {
        b->schedule([b](float dt) { b->fire(dt); }, kFireKey, 0.2f);
    }
}

// The aimed burst, every 0.15 s, the first at once.
template <class Boss>
void startAimedBurst(Boss* b) {
    b->schedule([b](float dt) { b->fire4(dt); }, kFire4Key, 0.15f);
    b->fire4(0);
}

// Three bursts of five aimed pairs from under the nose: 0.15 s apart in the first burst, then
// after a 0.3 s pause each, 0.1 s apart.
template <class Bullet, class Boss>
void fireBurstOfFivePairs(Boss* b) {
    const eng::Vec2 p = b->getPosition();
    fireAtFighter<Bullet>(eng::Vec2(p.x - 50, p.y - 110));
    fireAtFighter<Bullet>(eng::Vec2(p.x + 50, p.y - 110));
    if (++b->shotCount2 < 5) return;
    b->shotCount2 = 0;
    b->unschedule(kFire4Key);
    if (++b->burstRound <= 2)
        b->schedule([b](float dt) { b->fire4(dt); }, kFire4Key, 0.1f, eng::kRepeatForever, 0.3f);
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
