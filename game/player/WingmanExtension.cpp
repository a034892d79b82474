/*
 * Makes a wingman, hangs its body on a spring and lets it fire. The mouse joint's target is moved
 * each frame to the craft's position plus the offset, so the wingman is pulled to its place rather
 * than set there, and its bullets start wherever the swaying sprite is.
 */
#include "player/WingmanExtension.h"

#include "app/DataModel.h"
#include "battle/ActorBody.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "player/FireCadence.h"
#include "player/Fighter.h"
#include "player/Projectile2.h"
#include "player/Projectile2Upgrade.h"

WingmanExtension* WingmanExtension::createWithOffset(const eng::Vec2& offset, float angle) {
    auto* wingman = new WingmanExtension();
    return eng::autoreleaseIfInit(wingman, wingman->initWithOffset(offset, angle));
}

bool WingmanExtension::initWithOffset(const eng::Vec2& place, float bulletAngle) {
    if (!initWithFile(kImage)) return false;
    const Fighter* craft = BattleRoster::current().fighter();
    // With the craft at (300, 100) and a place of (-40, -10) it starts at (260, 90); without a
    // craft the place alone is the position.
    setPosition((craft ? craft->getPosition() : eng::Vec2()) + place);
    setRotation(bulletAngle);
    fireInterval = kFireInterval;
    offset = place;
    angle = bulletAngle;
    addNewBody();
    joinBattle();
    return true;
}

void WingmanExtension::addNewBody() {
    GameScene* layer = BattleRoster::current().layer();
    if (!layer || !layer->world() || !layer->borderBody() || body) return;
    b2Body* made = createSensorCircleBody(*layer->world(), this, getPosition(), {0.3125f, 10, 0, true});

    // Undamped spring: the wingman sways about its place as the craft moves.
    b2MouseJointDef joint;
    joint.bodyA = layer->borderBody();
    joint.bodyB = made;
    joint.collideConnected = false;
    // The first target fixes the joint's anchor on the body, so it has to be the body's own
    // position.
    joint.target = made->GetPosition();
    joint.maxForce = 2500.0f * made->GetMass();
    // 4 Hz with a damping ratio of 0: one sway takes about a quarter of a second.
    b2LinearStiffness(joint.stiffness, joint.damping, 4.0f, 0.0f, joint.bodyA, joint.bodyB);
    mouseJoint = static_cast<b2MouseJoint*>(layer->world()->CreateJoint(&joint));
    mouseJoint->SetTarget(made->GetWorldCenter());
    body = made;
    bodyWorld_ = layer->world();
}

void WingmanExtension::update(float dt) {
    // Without a craft the joint keeps its last target, and the firing below goes on.
    if (const Fighter* craft = BattleRoster::current().fighter()) {
        if (mouseJoint && liveWorld()) {
            const eng::Vec2 place = craft->getPosition() + offset;
            mouseJoint->SetTarget(b2Vec2(place.x * kMetresPerPoint, place.y * kMetresPerPoint));
        }
    }
    paceFire(dt, boostTimer, fireInterval, kFireInterval, kBoostFireInterval);
    if (!volleyDue(dt, firing, fireTimer, fireInterval)) return;
    // Exactly 1 selects the upgraded bullet; other levels fire the plain one.
    if (upgraded == 1) Projectile2Upgrade::createProjectileAtPostion(getPosition(), angle);
    else Projectile2::createProjectileAtPostion(getPosition(), angle);
}
