/*
 * Thin forwards into the battle's scene, display and craft; a pause request does nothing while the
 * active roster has no display.
 */
#include "app/BattleEntry.h"

#include "battle/BattleRoster.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "player/Fighter1.h"

namespace battle_entry {

eng::Scene* sceneWithMission(int mission) { return GameScene::sceneWithMission(mission); }

void pauseRunningBattle() {
    if (GameHUD* hud = BattleRoster::current().hud()) hud->schedulePause();
}

const char* craftPicture() { return Fighter1::kImage; }

}  // namespace battle_entry
