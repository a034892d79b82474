#include "battle/BattleWarmUp.h"

#include "effects/ParticleBombExploding.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "effects/ParticleLaserHit.h"
#include "effects/ParticlePreset.h"
#include "player/EnemyProjectile.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"
#include "player/LaserBeam.h"
#include "player/Projectile.h"
#include "player/Projectile2.h"
#include "player/Projectile2Upgrade.h"
#include "player/ProjectileUpgrade.h"
#include "player/ShotPool.h"

namespace {
// In flight at once in the busiest battles: the craft's volleys cross the screen in about a
// second, enemy bullets live for up to five, a kill's explosion for two.
constexpr size_t kCraftShots = 96;
constexpr size_t kWingmanShots = 64;
constexpr size_t kEnemyBullets = 160;
constexpr size_t kExplosions = 16;
constexpr size_t kHits = 32;
}  // namespace

void warmUpBattlePools() {
    ShotPool::reserve<Projectile>(kCraftShots);
    ShotPool::reserve<ProjectileUpgrade>(kCraftShots);
    ShotPool::reserve<Projectile2>(kWingmanShots);
    ShotPool::reserve<Projectile2Upgrade>(kWingmanShots);
    ShotPool::reserve<EnemyProjectile>(kEnemyBullets);
    ShotPool::reserve<EnemyProjectile2>(kEnemyBullets);
    ShotPool::reserve<EnemyProjectile3>(kEnemyBullets);
    ShotPool::reserve<EnemyProjectile4>(kEnemyBullets);
    effects::reservePreset<ParticleExploding>(kExplosions);
    effects::reservePreset<ParticleEffect>(kExplosions);
    effects::reservePreset<ParticleEffect2>(kExplosions);
    effects::reservePreset<ParticleHit>(kHits);
    effects::reservePreset<ParticleBombExploding>(2);
    // Both glow rings of the laser, and its hits.
    effects::reservePreset<ParticleLaserHit>(2 * LaserExtension::kGlowRing + kHits);
}
