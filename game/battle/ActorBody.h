#pragma once
// The Box2D body shared by the battle's moving actors (wingmen, homing lasers, pickups):
// a dynamic, non-rotating circle that only senses, so the screen border never stops it.
#include <box2d/box2d.h>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

struct SensorCircle {
    float radiusMetres = 0;
    float density = 0;
    float friction = 0;
    bool bullet = false;  // continuous collision for fast actors
};

// Creates the body at `positionPoints` (design points) with `owner` as its user data.
b2Body* createSensorCircleBody(b2World& world, eng::Node* owner, const eng::Vec2& positionPoints,
                               const SensorCircle& circle);
