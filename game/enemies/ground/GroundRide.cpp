/*
 * Gives floor units their common start: `readEntry` copies the script attributes into the unit,
 * and `rideDown` then uses the stored position and speed to move it from above the window to below
 * it. They must be called in that order.
 */
#include "enemies/ground/GroundRide.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "enemies/EnemyVolley.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"

namespace ground_ride {

void readEntry(EnemyAircraft& unit, const ScriptAttributes& info) {
    using enemy_volley::attributeText;
    // Script positions are doubled: a pos_x of 160 becomes 320.
    unit.setStartPosition(
        {2 * scriptFloat(attributeText(info, "pos_x")), 2 * scriptFloat(attributeText(info, "pos_y"))});
    unit.setPathName(attributeText(info, "path"));
    unit.startWithHitPoints(scriptFloat(attributeText(info, "hit_point")));
    unit.setShiftPath(scriptBool(attributeText(info, "path_align")));
    unit.setScore(scriptInt(attributeText(info, "score")));
    unit.setDropItem(std::string(attributeText(info, "item")));
    // Without a battle layer the speed is 0, which makes `rideDown` end the unit at once.
    GameScene* layer = BattleRoster::current().layer();
    unit.setMoveSpeed(layer ? static_cast<float>(2.0 * layer->tileMapSpeed()) : 0);
}

void rideDown(EnemyAircraft& unit) {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const float x = unit.startPosition().x;
    unit.setPosition(x, win.height + kMargin);
    // The speed test also guards the division below.
    if (!(x > 0 && x < win.width) || !(unit.moveSpeed() > 0)) {
        unit.moveDone();
        return;
    }
    // In a window 960 high at a speed of 160, the ride is 1280 units and takes 8 seconds.
    auto* ride = eng::MoveTo::create((win.height + 2 * kMargin) / unit.moveSpeed(), eng::Vec2(x, -kMargin));
    EnemyAircraft* self = &unit;
    auto* done = eng::CallFunc::create([self]() { self->moveDone(); });
    unit.runAction(eng::Sequence::create(ride, done));
}

}  // namespace ground_ride
