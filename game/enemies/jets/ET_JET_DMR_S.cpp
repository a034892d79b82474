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
    unschedule(kFireKey);
    return true;
}

void ET_JET_DMR_S::methodForParsingPath() {
    spinDirection = randomSpin();
    const float h = eng::SceneManager::instance().getWinSize().height;
    setPosition(startPosition.x - 100, h + 100);
    movePath();
}

void ET_JET_DMR_S::enemyAircraftLogic(float dt) {
    setRotation(getRotation() + spinDirection * kSpinDegreesPerSecond * dt);
}

void ET_JET_DMR_S::movePath() {
    if (isRemoved) return;
    if (!(moveSpeed > 0)) {
        // Could never reach anything: it leaves instead of hanging above the screen for good.
        removeEnemyAircraftAnimated(false);
        return;
    }
    const float h = eng::SceneManager::instance().getWinSize().height;
    const eng::Vec2 p = getPosition();
    eng::Vec2 u;
    double d = 0;
    aimAtFighter(p, u, d);
    const float duration = static_cast<float>(d / (0.5 * moveSpeed));
    runAction(eng::Sequence::create(eng::DelayTime::create(kWaitBeforeRush),
                                    eng::MoveTo::create(duration, p + u * (2 * h)),
                                    eng::CallFunc::create([this]() { movePath(); })));
}
