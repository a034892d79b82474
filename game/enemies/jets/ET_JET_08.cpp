/*
 * Makes a jet that keeps its fire timer for its whole stay, unlike the kinds that stop it after
 * one shot.
 */
#include "enemies/jets/ET_JET_08.h"

#include "battle/BattleRoster.h"
#include "engine/core/SceneManager.h"
#include "player/EnemyProjectile2.h"

ET_JET_08* ET_JET_08::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_08>(info, parent);
}

bool ET_JET_08::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return initJet("enemy10.png", eng::Color3B(180, 180, 180), info, parent);
}

void ET_JET_08::enemyAircraftFire(float) {
    Fighter* fighter = BattleRoster::current().fighter();
    if (!fighter) return;
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 p = getPosition();
    // The timer is not stopped here, so a turn missed off the screen is simply skipped and the
    // next one tests again. The edges themselves count as outside.
    if (p.x > 0 && p.x < win.width && p.y > 0 && p.y < win.height)
        EnemyProjectile2::createProjectileAtPostion(p, fighter->getPosition());
}
