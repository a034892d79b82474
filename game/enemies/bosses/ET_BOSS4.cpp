#include "enemies/bosses/ET_BOSS4.h"

#include <iterator>

#include "enemies/HitOutlines.h"
#include "enemies/bosses/BossPatterns.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

namespace {
using enemy_volley::shoot;

const FlyingBossTuning kTuning = {
    ET_BOSS4::kImage, eng::Color3B(120, 150, 220), hit_outline::kBoss4, int(std::size(hit_outline::kBoss4)),
    // Ten rings turning one way, half a second later ten turning back.
    -106, &shoot<EnemyProjectile3>, 45.0, 10, 0.5f, &shoot<EnemyProjectile3>, -45.0, 10,
    // Two streams from each side gun, a tenth of a turn a volley.
    eng::Vec2(-120, 34), eng::Vec2(120, 34), &shoot<EnemyProjectile2>, 0.2 * boss::kPi, 5, true, 30,
    // Three bursts of five pairs from under the nose.
    eng::Vec2(50, -110), &shoot<EnemyProjectile4>, 5, 3};
}  // namespace

ET_BOSS4::ET_BOSS4() : FlyingBoss(kTuning) {}

ET_BOSS4* ET_BOSS4::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS4>(info, hitPoint, score);
}

void ET_BOSS4::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}
