#include "enemies/bosses/ET_BOSS4.h"

#include "enemies/bosses/BossPatterns.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

namespace {
constexpr float kMuzzleY = -106;  // the nose gun, below the centre
}

ET_BOSS4* ET_BOSS4::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS4>(info, hitPoint, score);
}

void ET_BOSS4::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS4::initEnemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    if (!boss::initBossSprite(*this, "Images/enemy/boss4.png", eng::Color3B(120, 150, 220))) return false;
    initInfo(info);
    defineShape();
    score = points;
    hitPoint = fullHitPoint = static_cast<float>(hp);
    return true;
}

void ET_BOSS4::initInfo(const ScriptAttributes& info) {
    const eng::Size win = boss::winSize();
    boss::readBossInfo(*this, info, 100, eng::Vec2(win.width / 2, win.height + boundingBox().size.height));
    methodForParsingPath();
}

void ET_BOSS4::defineShape() {
    const b2Vec2 outline[] = {{-69.2f, 144}, {-67, -75.6f}, {-23.6f, -147.6f},
                              {25.2f, -147}, {67.6f, -75},  {65.2f, 144.2f}};
    boss::setHitPolygon(*this, outline, 6);
}

void ET_BOSS4::methodForParsingPath() { boss::hopToRandomWaypoint(this); }

void ET_BOSS4::startFire() { boss::startStreamsOrRings(this); }

void ET_BOSS4::startFire2() {
    shotCount2 = 0;
    burstRound = 0;
    boss::startAimedBurst(this);
}

void ET_BOSS4::fire(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight<EnemyProjectile3>(eng::Vec2(p.x, p.y + kMuzzleY), 45.0 * shotCount);
    if (boss::countShot(*this, shotCount, 10, boss::kFireKey))
        schedule([this](float dt) { fire2(dt); }, boss::kFire2Key, 0.2f, eng::kRepeatForever, 0.5f);
}

void ET_BOSS4::fire2(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight<EnemyProjectile3>(eng::Vec2(p.x, p.y + kMuzzleY), -45.0 * shotCount);
    boss::countShot(*this, shotCount, 10, boss::kFire2Key);
}

void ET_BOSS4::fire3(float) {
    // Two streams from each side gun, the left pair turning clockwise, the right anticlockwise.
    const eng::Vec2 p = getPosition();
    const int k = shotCount;
    const double step = 0.2 * boss::kPi;
    const eng::Vec2 left(p.x - 120, p.y + 34), right(p.x + 120, p.y + 34);
    boss::fireAtAngle<EnemyProjectile2>(left, -step * k);
    boss::fireAtAngle<EnemyProjectile2>(left, -step * (k + 5));
    boss::fireAtAngle<EnemyProjectile2>(right, step * (k + 5));
    boss::fireAtAngle<EnemyProjectile2>(right, step * k);
    boss::countShot(*this, shotCount, 30, boss::kFire3Key);
}

void ET_BOSS4::fire4(float) { boss::fireBurstOfFivePairs<EnemyProjectile4>(this); }
