#include "enemies/bosses/ET_BOSS3.h"

#include <iterator>

#include "enemies/HitOutlines.h"
#include "enemies/bosses/BossPatterns.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

namespace {
using enemy_volley::shoot;

const FlyingBossTuning kTuning = {
    ET_BOSS3::kImage, eng::Color3B(120, 150, 220), hit_outline::kBoss3, int(std::size(hit_outline::kBoss3)),
    // Five rings straight from the nose, a second on a ten-ring spiral of 30-radian steps.
    54, &shoot<EnemyProjectile2>, 0, 5, 1.0f, &shoot<EnemyProjectile3>, 30.0, 10,
    // One stream from each wing gun, from opposite headings.
    eng::Vec2(-132, 20), eng::Vec2(132, 20), &shoot<EnemyProjectile3>, 0.2 * boss::kPi, 5, false, 60,
    // One burst of six pairs from under the wings.
    eng::Vec2(90, -50), &shoot<EnemyProjectile4>, 6, 1};
}  // namespace

ET_BOSS3::ET_BOSS3() : FlyingBoss(kTuning) {}

ET_BOSS3* ET_BOSS3::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS3>(info, hitPoint, score);
}

void ET_BOSS3::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}
