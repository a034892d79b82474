#pragma once
// Every pickup kind as data: picture, size, tint, launch kick, timings, sound and what it gives.
// What really behaves differently stays code in three families: weapon items whose icon
// cycles (PI_GUN_FLUSH), items that blink before they go (PI_BOMB) and medals that wander
// (PI_SCORE_01).
#include "engine/base/Color.h"

enum class Gift : unsigned char { Weapon, Bomb, Life, Repair, Score };

struct DropKind {
    const char* image;
    float scale;
    eng::Color3B tint;
    float kick;       // launch push: this much left or right at random, and as much down
    float blinkFrom;  // seconds after the drop; 0 never blinks
    float lifetime;   // seconds
    const char* sound;
    Gift gift;
    int amount;  // score, hit points, bombs or lives; for a weapon item the family shown first
};

// A weapon item's icons in the order it shows them: 0 spread, 1 laser, 2 homing.
inline constexpr const char* kWeaponIcons[3] = {"Images/wingman.png", "Images/orbiter.png", "Images/drone.png"};

// clang-format off
//                                       picture                    scale tint               kick blink life sound                gift          amount
inline constexpr DropKind kSpreadItem   {kWeaponIcons[0],           1.0f, {},                30,  25,   30,  "Sounds/weapon.wav", Gift::Weapon, 0};
inline constexpr DropKind kLaserItem    {kWeaponIcons[1],           1.0f, {},                30,  25,   30,  "Sounds/weapon.wav", Gift::Weapon, 1};
inline constexpr DropKind kHomingItem   {kWeaponIcons[2],           1.0f, {},                30,  25,   30,  "Sounds/weapon.wav", Gift::Weapon, 2};
inline constexpr DropKind kBombItem     {"Images/buttons/bomb.png", 0.5f, {},                30,  25,   30,  "Sounds/weapon.wav", Gift::Bomb,   1};
inline constexpr DropKind kLifeItem     {"Images/fighter.png",      0.5f, {},                30,  25,   30,  "Sounds/life.wav",   Gift::Life,   1};
inline constexpr DropKind kRepairItem   {"Images/hp.png",           1.0f, {},                30,  25,   30,  "Sounds/hp.wav",     Gift::Repair, 100};
inline constexpr DropKind kMedal250     {"Images/dropitem1.png",    1.0f, {255, 0, 0},       15,  0,    15,  "Sounds/item.wav",   Gift::Score,  250};
inline constexpr DropKind kMedal700     {"Images/dropitem1.png",    1.0f, {255, 255, 128},   15,  0,    15,  "Sounds/item.wav",   Gift::Score,  700};
inline constexpr DropKind kMedal1000    {"Images/dropitem1.png",    1.0f, {128, 128, 255},   15,  0,    15,  "Sounds/item.wav",   Gift::Score,  1000};
// clang-format on
