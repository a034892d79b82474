#pragma once
// The main gun's heavier bullet from upgrade level 2.
#include "player/ProjectileKinds.h"

class ProjectileUpgrade : public CraftBullet<ProjectileUpgrade, kMainGunHeavyBullet> {};
