#pragma once
// The common enemy bullet of jets, turrets, mid-bosses and bosses; a little slower.
#include "player/ProjectileKinds.h"

class EnemyProjectile2 : public EnemyBullet<EnemyProjectile2, kCommonEnemyBullet> {};
