#pragma once
// A fast enemy bullet of the bosses and one jet kind.
#include "player/ProjectileKinds.h"

class EnemyProjectile4 : public EnemyBullet<EnemyProjectile4, kFastEnemyBullet> {};
