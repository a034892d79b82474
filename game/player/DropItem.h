#pragma once
// Pickups left by destroyed enemies and by a destroyed craft.
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class DropItem : public eng::Sprite {
public:
    // Makes the pickup named `name` ("PI_GUN_FLUSH", "PI_SCORE_01", "PI_BOMB", ...) at
    // `position` on the battle layer; an unknown name makes nothing. The caller keeps nothing.
    static DropItem* create(const char* name, const eng::Vec2& position);
};
