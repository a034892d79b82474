#include "enemies/bosses/ET_BOSS5.h"

#include <iterator>
#include <vector>

#include "enemies/HitOutlines.h"
#include "enemies/bosses/BossPatterns.h"
#include "enemies/bosses/ET_BOSS5_TURRET.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

namespace {
using enemy_volley::shoot;

const FlyingBossTuning kTuning = {
    ET_BOSS5::kImage, eng::Color3B(180, 150, 230), hit_outline::kBoss5, int(std::size(hit_outline::kBoss5)),
    // As the fifth boss's rings, from a gun a little higher.
    -96, &shoot<EnemyProjectile3>, 45.0, 10, 0.5f, &shoot<EnemyProjectile3>, -45.0, 10,
    // Two streams from each wing gun, half a turn apart, a twentieth of a turn a volley.
    eng::Vec2(-98, 78), eng::Vec2(100, 78), &shoot<EnemyProjectile2>, 0.1 * boss::kPi, 10, true, 60,
    // Three bursts of five pairs from under the nose.
    eng::Vec2(50, -110), &shoot<EnemyProjectile4>, 5, 3};

// The back turret, from the bottom-left corner of the boss picture.
constexpr float kTurretX = 150, kTurretY = 226;
constexpr int kTurretType = 2;
// The boss's children list, made at the battle's load for the turret it brings.
std::vector<eng::Node*>& keptChildrenList() {
    static std::vector<eng::Node*> kept;
    return kept;
}
}  // namespace

void ET_BOSS5::prepareForBattle() { keptChildrenList().reserve(1); }

ET_BOSS5::ET_BOSS5() : FlyingBoss(kTuning) {}

ET_BOSS5* ET_BOSS5::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS5>(info, hitPoint, score);
}

void ET_BOSS5::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS5::initEnemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    if (!FlyingBoss::initEnemyAircraftWithInfo(info, hp, points)) return false;
    // A missing turret picture leaves the boss without its turret, not without the boss.
    if (ET_BOSS5_TURRET* turret = ET_BOSS5_TURRET::enemyAircraftWithInfo(kTurretType)) {
        turret->setPosition(kTurretX, kTurretY);
        adoptChildrenRoom(keptChildrenList());
        addChild(turret);
    }
    return true;
}
