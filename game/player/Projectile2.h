#pragma once
// A wingman's bullet.
#include "player/ProjectileKinds.h"

class Projectile2 : public CraftBullet<Projectile2, kWingmanBullet> {};
