/*
 * Turns a muzzle point and an aim point into a flying enemy bullet. initEnemyBullet sets it up
 * from a kind's data row, adds it to the scene and to the battle's enemy shot list, then starts
 * its flight; removeProjectileAnimated works on that same list. The picture is loaded first, so a
 * bullet without one is never listed.
 */
#include "player/EnemyProjectile.h"

#include <algorithm>
#include <cmath>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SpriteBatch.h"
#include "player/ProjectileKinds.h"
#include "player/ShotPool.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kEnemyBulletBatchZ = 8;
// Every enemy bullet flies this many screen heights, whatever its aim.
constexpr float kFlightInScreenHeights = 1.5f;
}  // namespace

EnemyProjectile* EnemyProjectile::createProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    return ShotPool::launch<EnemyProjectile>(from, to);
}

bool EnemyProjectile::initProjectileAtPostion(const eng::Vec2& from, const eng::Vec2& to) {
    return initEnemyBullet(kPlainEnemyBullet, from, to);
}

int EnemyProjectile::battleBulletSpeed() {
    GameScene* layer = BattleRoster::current().layer();
    return layer ? layer->enemyBulletSpeed() : 0;
}

bool EnemyProjectile::initEnemyBullet(const EnemyBulletKind& kind, const eng::Vec2& from, const eng::Vec2& to) {
    if (!initPicture(kind.image)) return false;
    float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The negated test also catches a NaN length, and isfinite catches an overflowed one, so
    // neither reaches the division below.
    if (!(length > 0) || !std::isfinite(length)) {
        // No line of fire: straight down.
        dx = 0;
        dy = -1;
    } else {
        dx /= length;
        dy /= length;
    }
    // With x as the first argument the angle runs clockwise from straight up: (1, 0) gives 90
    // degrees and (0, -1) gives 180.
    setRotation(std::atan2(dx, dy) * kDegreesPerRadian);
    setPosition(from);
    damage = kind.damage;
    speed = static_cast<float>(battleBulletSpeed() * kind.speedFactor);

    // On a screen 1000 points high the target lies 1500 points from the muzzle, even when the aim
    // point is close.
    const float reach = eng::SceneManager::instance().getWinSize().height * kFlightInScreenHeights;
    targetPosition = eng::Vec2(from.x + dx * reach, from.y + dy * reach);

    if (GameScene* layer = BattleRoster::current().layer()) {
        if (eng::SpriteBatch* batch =
                BattleRoster::current().sharedSpriteBatch(kind.image, layer, kEnemyBulletBatchZ)) {
            batch->addChild(this);
        } else {
            layer->addChild(this, kEnemyBulletBatchZ);
        }
    }
    BattleRoster::current().enemyShots().push_back(this);
    moveToTargetPosition();
    if (kind.spinDegreesPerSecond != 0) {
        const float spin = kind.spinDegreesPerSecond;
        schedule([this, spin](float dt) { setRotation(getRotation() + spin * dt); }, "rotation", 0);
    }
    return true;
}

void EnemyProjectile::removeProjectileAnimated(bool) { leaveBattle(BattleRoster::current().enemyShots()); }
