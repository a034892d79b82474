#pragma once
// What a player sees of a battle, and nothing more: the craft, the enemies, their bullets and
// the pickups on the screen, the display's lives, bombs and health, and where the bomb button
// is. Positions are screen design points (origin bottom left); velocities are what two frames
// in a row show. The autopilot plays from this alone.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

// Pickup kinds as their pictures tell them apart.
enum class PickupKind : std::uint8_t { Score, Weapon, Bomb, Life, Health };

class BattleView {
public:
    struct Craft {
        bool present = false;  // false between a loss and the next craft
        eng::Vec2 position;
        eng::Vec2 halfSize;  // half the picture's width and height
    };
    struct Enemy {
        eng::Vec2 position;
        eng::Vec2 velocity;  // points per second; zero on the frame it first shows
        eng::Vec2 halfSize;
        bool ground = false;  // rides the floor: its body never touches the craft
    };
    struct Bullet {
        eng::Vec2 position;
        eng::Vec2 velocity;
        float radius = 0;
    };
    struct Pickup {
        eng::Vec2 position;
        PickupKind kind = PickupKind::Score;
    };

    BattleView();

    // Reads the running battle after a frame of dt seconds. Outside a battle the view is empty
    // with inBattle false. Allocates only while the counts grow past what was seen before.
    void capture(float dt);
    // Empties the view (no battle); keeps the storage.
    void clear();

    // --- what the screen shows ---
    bool inBattle = false;  // a battle is on the screen, not fading in or out
    bool ended = false;     // the game-over or mission-complete overlay is up (or coming)
    bool paused = false;    // the pause overlay or the background holds the game
    eng::Rect screen;       // the visible design area
    Craft craft;
    int lives = 0;
    int bombs = 0;
    float health = 0;  // the health bar, 0 to 1
    eng::Rect bombButton;
    bool bombButtonEnabled = false;
    eng::Rect pauseButton;
    double time = 0;  // seconds of battle seen so far
    std::vector<Enemy> enemies;
    std::vector<Bullet> bullets;
    std::vector<Pickup> pickups;

private:
    // Velocities come from matching each enemy to the nearest one of the frame before.
    void inferEnemyVelocities(float dt);
    std::vector<Enemy> previousEnemies_;
};
