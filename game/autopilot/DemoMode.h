#pragma once
// The game showing itself: the main menu left alone for a while starts a battle for the
// autopilot to play, and any touch of the player's goes back to the menu. The demo keeps
// nothing: the saved game, the live counters and the settings store are as they were before.
#include <string>

class DemoMode {
public:
    // Seconds of an untouched main menu before a demo starts.
    static constexpr float kIdleSeconds = 30;
    // Seconds the demo's game-over or mission-complete screen shows before the menu returns.
    static constexpr float kEndSeconds = 4;
    // The easy missions the demos take in turn.
    static constexpr int kFirstMission = 1;
    static constexpr int kLastMission = 3;

    DemoMode() = default;
    ~DemoMode();
    DemoMode(const DemoMode&) = delete;
    DemoMode& operator=(const DemoMode&) = delete;

    // Once per frame, before the frame runs: counts the main menu's idle time, starts a demo
    // when it is up, and leaves a demo whose battle ended.
    void update(float dt);
    // A touch of the player's began (never one of the autopilot's). True when it ended a demo:
    // the host then keeps that touch from the game.
    bool playerTouched();
    // Leaves a running demo at once, putting back what it changed (the window closes or goes
    // to the background). Nothing when no demo runs.
    void stop();

    // From the demo's loading screen to the return to the menu.
    bool running() const { return running_; }
    float idleSeconds() const { return idle_; }
    int demosStarted() const { return started_; }

private:
    // What a demo battle overwrites in the game state, to be put back.
    struct Progress {
        int gameMission = 0, checkPointPosition = 0, checkPointPathLevel = 0;
        int checkPointFighterWeaponType = 0, checkPointFighterWeaponUpgrade = 0;
        int checkPointFighterLife = 0, checkPointFighterBomb = 0, checkPointTotalScore = 0;
        std::string checkPointGameDifficulty, gameDifficulty;
        int fighterWeaponType = 0, fighterWeaponUpgrade = 0;
        int fighterLife = 0, fighterBomb = 0, totalScore = 0;
    };
    static bool mainMenuIsIdle();
    void start();
    // Back to a new main menu; the saved progress returns.
    void finish();
    // The saved progress back into the game state; the demo flag off.
    void restore();

    bool running_ = false;
    float idle_ = 0;
    float sinceEnd_ = 0;
    int started_ = 0;
    Progress saved_;
};
