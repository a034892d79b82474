#pragma once
// A side pod of the core boss, carried at one of the core's corners: fires double spirals
// and bursts aimed at the craft. Its place on the screen comes through the core.
#include "enemies/EnemyAircraft.h"

class ET_BOSS6_SIDE : public EnemyAircraft {
public:
    static constexpr const char* kImage = "Images/enemy/boss6_side.png";
    static constexpr const char* kSpiralKey = "spiral";
    static constexpr const char* kBurstKey = "aimedBurst";
    static constexpr const char* kStartBurstKey = "startAimedBurst";

    // `index` numbers the pod; it changes nothing.
    static ET_BOSS6_SIDE* enemyAircraftWithInfo(int hitPoint, int score, int index);
    bool initEnemyAircraftWithInfo(int hitPoint, int score, int index);

    virtual void initInfo();
    // One volley of the double spiral; twenty in all.
    virtual void fire3(float dt);
    // One aimed shot; three bursts of five.
    virtual void fire4(float dt);
    virtual void startFire();
    virtual void startFire2();

    // The octagon that both the core and its pods are hit on.
    static b2PolygonShape* createHullShape();

    void defineShape() override;
    // Explodes where the pod is seen, through the core.
    void removeEnemyAircraftAnimated(bool animated) override;

    int shotCount = 0;
    int burstCount = 0;
    int burstRound = 0;
};
