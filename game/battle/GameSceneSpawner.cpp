// The spawner: reads the level script as the floor scrolls.
#include "battle/GameScene.h"

void GameScene::spawnsEnemy(float dt) { (void)dt; }
