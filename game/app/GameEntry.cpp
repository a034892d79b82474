// The hosts start the game here.
#include "app/GameApp.h"
#include "hosts/common/GameEntry.h"

eng::Application* createGameApplication() { return new GameApp(); }
