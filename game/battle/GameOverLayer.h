#pragma once
// The overlay after the last life is lost: "GAME OVER" with quit and retry.
#include "battle/MissionCompleteLayer.h"

class GameOverLayer : public MissionCompleteLayer {
public:
    static GameOverLayer* gameOver();
    bool initGameOver();
    // Restarts the mission from its check point with a score of 0.
    void onRetry(eng::Ref* sender);
};
