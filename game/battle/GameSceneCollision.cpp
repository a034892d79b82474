// The collision pass of each frame, the bomb, the craft's death and respawn, game over and
// the end of a mission.
#include "battle/GameScene.h"

void GameScene::collisionDetection() {}
void GameScene::bombTrigger() {}
void GameScene::bombEffect(float) {}
void GameScene::bombUpdate(float) {}
void GameScene::fighterExpo() {}
void GameScene::fighterRespawn() {}
void GameScene::missionCompleteFunc() {}
void GameScene::nextMission() {}
void GameScene::showGameOver() {}
void GameScene::showMissionComplete(bool) {}
