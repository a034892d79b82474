// The collision pass of each frame.
#include "battle/GameScene.h"

void GameScene::collisionDetection() {}
