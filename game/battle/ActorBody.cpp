/*
 * Builds a Box2D body that reports overlaps but is never pushed by contacts; the world owns it,
 * and it holds its owner only as a raw pointer.
 */
#include "battle/ActorBody.h"

#include <cstdint>

#include "battle/GameScene.h"
#include "engine/scene/Node.h"

b2Body* createSensorCircleBody(b2World& world, eng::Node* owner, const eng::Vec2& positionPoints,
                               const SensorCircle& circle) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(positionPoints.x * kMetresPerPoint, positionPoints.y * kMetresPerPoint);
    def.bullet = circle.bullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
    b2Body* body = world.CreateBody(&def);

    b2CircleShape shape;
    // Already in metres, unlike the position, which is scaled from points above.
    shape.m_radius = circle.radiusMetres;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = circle.density;
    fixture.friction = circle.friction;
    fixture.restitution = 0;
    fixture.isSensor = true;
    // Box2D clones the shape, so the local one may go out of scope.
    body->CreateFixture(&fixture);
    body->SetFixedRotation(true);
    body->ResetMassData();
    return body;
}
