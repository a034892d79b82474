#pragma once
// An upgraded wingman's bullet.
#include "player/ProjectileKinds.h"

class Projectile2Upgrade : public CraftBullet<Projectile2Upgrade, kWingmanHeavyBullet> {};
