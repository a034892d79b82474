// The hosts start the game here.
#include "app/GameApp.h"
#include "app/GameEntry.h"

eng::Application* createGameApplication() { return new GameApp(); }
