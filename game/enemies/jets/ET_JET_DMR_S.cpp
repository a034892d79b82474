/*
 * Makes a jet that spins in its logic timer while movePath repeats a wait and a rush, in place of
 * the script's path.
 */
#include "enemies/jets/ET_JET_DMR_S.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"

namespace {
constexpr float kWaitBeforeRush = 2.0f;
constexpr float kSpinDegreesPerSecond = 540;
}  // namespace

ET_JET_DMR_S* ET_JET_DMR_S::enemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    return createJet<ET_JET_DMR_S>(info, parent);
}

bool ET_JET_DMR_S::initEnemyAircraftWithInfo(const ScriptAttributes& info, EnemyAircraft* parent) {
    if (!initJet("enemy12.png", eng::Color3B(253, 126, 255), info, parent)) return false;
    // Has to follow initJet, which starts the fire timer on its way.
    unschedule(kFireKey);
    return true;
}

void ET_JET_DMR_S::methodForParsingPath() {
    spinDirection = randomSpin();
    const float h = eng::SceneManager::instance().getWinSize().height;
    setPosition(startPosition().x - 100, h + 100);
    movePath();
}

void ET_JET_DMR_S::enemyAircraftLogic(float dt) {
    // At 60 frames a second this is 9 degrees a frame, either way round.
    setRotation(getRotation() + spinDirection * kSpinDegreesPerSecond * dt);
}

// Each round ends by calling this again, which aims anew from where the last rush stopped. Once
// the jet is removed the rush is null and the cycle ends.
void ET_JET_DMR_S::movePath() {
    // The rush is aimed from where the jet waits, before the wait.
    if (eng::MoveTo* rush = diveAtFighter(2, 0.5))
        runAction(eng::Sequence::create(eng::DelayTime::create(kWaitBeforeRush), rush,
                                        eng::CallFunc::create([this]() { movePath(); })));
}
