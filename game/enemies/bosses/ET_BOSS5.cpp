#include "enemies/bosses/ET_BOSS5.h"

#include "enemies/bosses/BossPatterns.h"
#include "enemies/bosses/ET_BOSS5_TURRET.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

namespace {
constexpr float kMuzzleY = -96;  // the nose gun, below the centre
// The back turret, from the bottom-left corner of the boss picture.
constexpr float kTurretX = 150, kTurretY = 226;
constexpr int kTurretType = 2;
}  // namespace

ET_BOSS5* ET_BOSS5::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS5>(info, hitPoint, score);
}

void ET_BOSS5::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS5::initEnemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    if (!boss::initBossSprite(*this, "Images/enemy/boss5.png", eng::Color3B(180, 150, 230))) return false;
    initInfo(info);
    defineShape();
    score = points;
    hitPoint = fullHitPoint = static_cast<float>(hp);
    // A missing turret picture leaves the boss without its turret, not without the boss.
    if (ET_BOSS5_TURRET* turret = ET_BOSS5_TURRET::enemyAircraftWithInfo(kTurretType)) {
        turret->setPosition(kTurretX, kTurretY);
        addChild(turret);
    }
    return true;
}

void ET_BOSS5::initInfo(const ScriptAttributes& info) {
    const eng::Size win = boss::winSize();
    boss::readBossInfo(*this, info, 100, eng::Vec2(win.width / 2, win.height + boundingBox().size.height));
    methodForParsingPath();
}

void ET_BOSS5::defineShape() {
    const b2Vec2 outline[] = {{-57, 121.4f}, {-57.4f, 31}, {-17.2f, -11.2f},
                              {20.8f, -11.4f}, {61.2f, 33}, {60.6f, 120.8f}};
    boss::setHitPolygon(*this, outline, 6);
}

void ET_BOSS5::methodForParsingPath() { boss::hopToRandomWaypoint(this); }

void ET_BOSS5::startFire() { boss::startStreamsOrRings(this); }

void ET_BOSS5::startFire2() {
    shotCount2 = 0;
    burstRound = 0;
    boss::startAimedBurst(this);
}

void ET_BOSS5::fire(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight<EnemyProjectile3>(eng::Vec2(p.x, p.y + kMuzzleY), 45.0 * shotCount);
    if (boss::countShot(*this, shotCount, 10, boss::kFireKey))
        schedule([this](float dt) { fire2(dt); }, boss::kFire2Key, 0.2f, eng::kRepeatForever, 0.5f);
}

void ET_BOSS5::fire2(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight<EnemyProjectile3>(eng::Vec2(p.x, p.y + kMuzzleY), -45.0 * shotCount);
    boss::countShot(*this, shotCount, 10, boss::kFire2Key);
}

void ET_BOSS5::fire3(float) {
    // Two streams from each wing gun, half a turn apart, turning a twentieth of a turn a volley.
    const eng::Vec2 p = getPosition();
    const int k = shotCount;
    const double step = 0.1 * boss::kPi;
    const eng::Vec2 left(p.x - 98, p.y + 78), right(p.x + 100, p.y + 78);
    boss::fireAtAngle<EnemyProjectile2>(left, -step * k);
    boss::fireAtAngle<EnemyProjectile2>(left, -step * (k + 10));
    boss::fireAtAngle<EnemyProjectile2>(right, step * (k + 10));
    boss::fireAtAngle<EnemyProjectile2>(right, step * k);
    boss::countShot(*this, shotCount, 60, boss::kFire3Key);
}

void ET_BOSS5::fire4(float) { boss::fireBurstOfFivePairs<EnemyProjectile4>(this); }
