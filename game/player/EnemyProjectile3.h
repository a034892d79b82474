#pragma once
// A fast spinning enemy bullet of the bosses and the battleship.
#include "player/ProjectileKinds.h"

class EnemyProjectile3 : public EnemyBullet<EnemyProjectile3, kSpinningEnemyBullet> {};
