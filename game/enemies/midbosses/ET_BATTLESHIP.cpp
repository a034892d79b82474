/*
 * Builds a spinning ship from script attributes, places it above the window and lets timers drive
 * its shooting. The slow timer calls fire, which does nothing until the ship is inside the window.
 * Type 1 then starts a fast timer that calls fire2 until the volley is complete. shotCount carries
 * the turn from ring to ring and returns to 0 at the end, so the next volley starts unturned.
 */
#include "enemies/midbosses/ET_BATTLESHIP.h"

#include <cmath>

#include "battle/BattleRoster.h"
#include "enemies/EnemyVolley.h"
#include "player/EnemyProjectile3.h"

namespace {
constexpr float kHitRadius = 44;
constexpr float kSpinDegreesPerSecond = 540;
constexpr float kRingSpacing = 0.2f;
constexpr int kRings = 3;
// 30 radians is about 1718.9 degrees: four full turns and 278.9 degrees more.
constexpr double kRingTurn = 30;  // radians per ring
}  // namespace

void ET_BATTLESHIP::spawnFromScript(const ScriptEntry& entry, int variant) {
    enemyAircraftWithInfo(entry.attribute, variant, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

ET_BATTLESHIP* ET_BATTLESHIP::enemyAircraftWithInfo(const ScriptAttributes& info, int type, int hitPoint, int score) {
    return enemy_volley::createWithInfo<ET_BATTLESHIP>(info, type, hitPoint, score);
}

bool ET_BATTLESHIP::initEnemyAircraftWithInfo(const ScriptAttributes& info, int type, int scriptHitPoint,
                                              int shipScore) {
    if (!initWithFile(kImage)) return false;
    enemy_volley::joinSharedBatch(this, kImage);
    setColor(type == 1 ? eng::Color3B(185, 85, 185) : eng::Color3B(105, 155, 105));
    initInfo(info, type);
    defineShape();
    setScore(shipScore);
    startWithHitPoints(static_cast<float>(scriptHitPoint));
    return true;
}

void ET_BATTLESHIP::initInfo(const ScriptAttributes& info, int type) {
    enemy_volley::enlistWithStartAndPath(this, info);
    const int speed = scriptInt(enemy_volley::attributeText(info, "speed"));
    // A script speed of 3 gives a move speed of 6. Zero or less falls back to the layer's jet
    // speed, or to 0 when there is no layer.
    if (speed > 0) {
        setMoveSpeed(2.0f * static_cast<float>(speed));
    } else {
        GameScene* layer = BattleRoster::current().layer();
        setMoveSpeed(layer ? static_cast<float>(layer->enemyJetSpeed()) : 0);
    }
    setPosition(startPosition().x, eng::SceneManager::instance().getWinSize().height + 100);
    bossType = type;
    schedule([this](float dt) { fire(dt); }, kRingsKey, type == 1 ? 3.0f : 1.0f);
    scheduleLogic();
    methodForParsingPath();
}

void ET_BATTLESHIP::defineShape() {
    auto* circle = new HitCircle();
    circle->m_p.Set(0, 0);
    circle->m_radius = kHitRadius;
    setHitShape(circle);
}

void ET_BATTLESHIP::enemyAircraftLogic(float dt) {
    // Kept within one turn so a long flight does not wear away the angle's precision.
    setRotation(std::fmod(getRotation() + kSpinDegreesPerSecond * dt, 360.0f));
}

void ET_BATTLESHIP::fire(float) {
    if (!enemy_volley::insideWindow(getPosition())) return;
    if (bossType == 1) {
        // The first ring goes out at once and the timer adds the others 0.2 and 0.4 seconds later,
        // well before the next call of fire in 3 seconds.
        fire2(0);
        schedule([this](float dt) { fire2(dt); }, kQuickRingsKey, kRingSpacing);
        return;
    }
    enemy_volley::fireRingOfEight<EnemyProjectile3>(getBattlePosition(), 0);
}

void ET_BATTLESHIP::fire2(float) {
    enemy_volley::fireRingOfEight<EnemyProjectile3>(getBattlePosition(), shotCount * kRingTurn);
    if (++shotCount >= kRings) {
        shotCount = 0;
        unschedule(kQuickRingsKey);
    }
}
