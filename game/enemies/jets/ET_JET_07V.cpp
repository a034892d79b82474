/*
 * Makes a jet that fires one EnemyProjectile2 and, once its path ends, turns and leaves straight
 * up or down, whichever its height calls for.
 */
#include "enemies/jets/ET_JET_07V.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile2.h"

namespace {
constexpr float kTurnSeconds = 0.3f;
}  // namespace

ET_JET_07V* ET_JET_07V::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_07V>(info, parent);
}

bool ET_JET_07V::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy9.png", eng::Color3B(255, 172, 74), info, parent, true);
}

void ET_JET_07V::enemyAircraftFire(float) { fireOnceAtFighter<EnemyProjectile2>(); }

void ET_JET_07V::moveDone() {
    if (isRemoved()) return;
    // Checked first because the duration below divides by the speed.
    if (!(moveSpeed() > 0)) {
        selfDestroy();
        return;
    }
    const float h = eng::SceneManager::instance().getWinSize().height;
    const eng::Vec2 p = getPosition();
    // On a screen 960 high, a jet at y 410 is low and climbs 600 points to 1010, which takes 1.5 s
    // at twice a speed of 200. One at exactly half height counts as high and flies down to -100.
    const bool low = static_cast<double>(p.y) < static_cast<double>(h) / 2;
    // Pictures face down: 180 points the nose up the screen.
    const float heading = low ? 180.0f : 0.0f;
    const eng::Vec2 target(p.x, low ? h + 50 : -100);
    const float duration = p.distance(target) / (2 * moveSpeed());
    runAction(eng::Sequence::create(eng::RotateTo::create(kTurnSeconds, heading), eng::MoveTo::create(duration, target),
                                    eng::CallFunc::create([this]() { selfDestroy(); })));
}

void ET_JET_07V::selfDestroy() { removeEnemyAircraftAnimated(false); }
