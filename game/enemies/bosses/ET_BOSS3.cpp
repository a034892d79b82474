#include "enemies/bosses/ET_BOSS3.h"

#include "enemies/bosses/BossPatterns.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"

ET_BOSS3* ET_BOSS3::enemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score) {
    return boss::createBoss<ET_BOSS3>(info, hitPoint, score);
}

void ET_BOSS3::spawnFromScript(const ScriptEntry& entry, int) {
    enemyAircraftWithInfo(entry.attribute, entry.sumOfChild("hp"), entry.sumOfChild("score"));
}

bool ET_BOSS3::initEnemyAircraftWithInfo(const ScriptAttributes& info, int hp, int points) {
    if (!boss::initBossSprite(*this, "Images/enemy/boss3.png", eng::Color3B(120, 150, 220))) return false;
    initInfo(info);
    defineShape();
    score = points;
    hitPoint = fullHitPoint = static_cast<float>(hp);
    return true;
}

void ET_BOSS3::initInfo(const ScriptAttributes& info) {
    const eng::Size win = boss::winSize();
    boss::readBossInfo(*this, info, 100, eng::Vec2(win.width / 2, win.height + boundingBox().size.height));
    methodForParsingPath();
}

void ET_BOSS3::defineShape() {
    const b2Vec2 outline[] = {{-172, 64}, {-172, -4}, {0, -76}, {172, -4}, {172, 64}};
    boss::setHitPolygon(*this, outline, 5);
}

void ET_BOSS3::methodForParsingPath() { boss::hopToRandomWaypoint(this); }

void ET_BOSS3::startFire() { boss::startStreamsOrRings(this); }

void ET_BOSS3::startFire2() {
    shotCount2 = 0;
    boss::startAimedBurst(this);
}

void ET_BOSS3::fire(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight<EnemyProjectile2>(eng::Vec2(p.x, p.y + 54), 0);
    if (boss::countShot(*this, shotCount, 5, boss::kFireKey))
        schedule([this](float dt) { fire2(dt); }, boss::kFire2Key, 0.2f, eng::kRepeatForever, 1.0f);
}

void ET_BOSS3::fire2(float) {
    const eng::Vec2 p = getPosition();
    boss::fireRingOfEight<EnemyProjectile3>(eng::Vec2(p.x, p.y + 54), shotCount * 30.0);
    boss::countShot(*this, shotCount, 10, boss::kFire2Key);
}

void ET_BOSS3::fire3(float) {
    // The left stream turns clockwise, the right one anticlockwise, from opposite headings.
    const eng::Vec2 p = getPosition();
    const int k = shotCount;
    boss::fireAtAngle<EnemyProjectile3>(eng::Vec2(p.x - 132, p.y + 20), -0.2 * boss::kPi * k);
    boss::fireAtAngle<EnemyProjectile3>(eng::Vec2(p.x + 132, p.y + 20), 0.2 * boss::kPi * (k + 5));
    boss::countShot(*this, shotCount, 60, boss::kFire3Key);
}

void ET_BOSS3::fire4(float) {
    const eng::Vec2 p = getPosition();
    ++shotCount2;
    boss::fireAtFighter<EnemyProjectile4>(eng::Vec2(p.x - 90, p.y - 50));
    boss::fireAtFighter<EnemyProjectile4>(eng::Vec2(p.x + 90, p.y - 50));
    if (shotCount2 >= 6) {
        shotCount2 = 0;
        unschedule(boss::kFire4Key);
    }
}
