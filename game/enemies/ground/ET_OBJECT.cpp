/*
 * Sets up a passive floor unit from its script entry and lets it ride down with the floor. The
 * work of reading the entry and moving is left to `ground_ride`; the unit adds its picture, tint
 * and angle.
 */
#include "enemies/ground/ET_OBJECT.h"

#include "battle/BattleRoster.h"
#include "enemies/EnemyVolley.h"
#include "enemies/ground/GroundRide.h"
#include "engine/base/Ref.h"

void ET_OBJECT::spawnFromScript(const ScriptEntry& entry, int) { enemyAircraftWithInfo(entry.attribute); }

ET_OBJECT* ET_OBJECT::enemyAircraftWithInfo(const ScriptAttributes& info) {
    auto* object = new ET_OBJECT();
    return eng::autoreleaseIfInit(object, object->initEnemyAircraftWithInfo(info));
}

bool ET_OBJECT::initEnemyAircraftWithInfo(const ScriptAttributes& info) {
    if (!initWithFile(kImage)) return false;
    enemy_volley::joinSharedBatch(this, kImage);
    setColor(eng::Color3B(205, 205, 145));
    initInfo(info);
    defineShape();
    setNoContact(true);
    return true;
}

void ET_OBJECT::initInfo(const ScriptAttributes& info) {
    BattleRoster::current().enemies().push_back(this);
    // This must come before `rideDown`, which needs the start position and the speed stored here.
    ground_ride::readEntry(*this, info);
    scheduleLogic();
    setRotation(static_cast<float>(scriptInt(enemy_volley::attributeText(info, "angle"))));
    ground_ride::rideDown(*this);
}

void ET_OBJECT::enemyAircraftLogic(float) {}

void ET_OBJECT::removeEnemyAircraftAnimated(bool animated) {
    // The check comes before the base call, so that a repeated removal drops nothing more; a
    // removal without animation leaves no pickup.
    if (!isRemoved() && animated) dropCarriedItem();
    // Past the jets' squadron count: a floor unit is its own squadron and drops its own pickup.
    EnemyAircraft::removeEnemyAircraftAnimated(animated);  // NOLINT(bugprone-parent-virtual-call)
}
