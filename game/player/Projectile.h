#pragma once
// The main gun's bullet below upgrade level 2.
#include "player/ProjectileKinds.h"

class Projectile : public CraftBullet<Projectile, kMainGunBullet> {};
