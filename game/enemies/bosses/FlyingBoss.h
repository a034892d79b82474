#pragma once
// The flying bosses (three, four and five): they hop between four waypoints over the upper
// screen and, after each hop, fire either rings then a spiral from the nose gun or streams
// from the side guns, then bursts of aimed pairs. What sets one apart is its tuning.
#include <box2d/box2d.h>

#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyVolley.h"
#include "engine/base/Color.h"

struct FlyingBossTuning {
    const char* image;
    eng::Color3B tint;
    const b2Vec2* outline;
    int outlineCount;

    // `fire`: `rings` rings of eight from the nose gun, each turned `ringTurn` radians from the
    // last; `spiralDelay` after the last, `fire2`: `spiralRings` rings, each `spiralTurn` on.
    float noseGunY;  // from the centre
    enemy_volley::ShotMaker ringBullet;
    double ringTurn;
    int rings;
    float spiralDelay;
    enemy_volley::ShotMaker spiralBullet;
    double spiralTurn;
    int spiralRings;

    // `fire3`: streams from the side guns, the left turning clockwise and the right anticlockwise
    // by `streamStep` radians a volley, the right `streamLead` steps ahead; with
    // `doubleStreams` each gun also fires the other gun's heading mirrored.
    eng::Vec2 leftGun, rightGun;  // from the centre
    enemy_volley::ShotMaker streamBullet;
    double streamStep;
    int streamLead;
    bool doubleStreams;
    int streamVolleys;

    // `fire4`: `aimedBursts` bursts of `aimedVolleys` pairs at the craft, from `aimedGun` and
    // its mirror across the centre line.
    eng::Vec2 aimedGun;
    enemy_volley::ShotMaker aimedBullet;
    int aimedVolleys;
    int aimedBursts;
};

class FlyingBoss : public EnemyAircraft {
public:
    explicit FlyingBoss(const FlyingBossTuning& tuning) : tuning_(tuning) {}

    virtual bool initEnemyAircraftWithInfo(const ScriptAttributes& info, int hitPoint, int score);

    void defineShape() override;
    // One hop to a random waypoint, then fire; the next hop follows at once.
    void methodForParsingPath() override;

    virtual void initInfo(const ScriptAttributes& info);
    virtual void fire(float dt);   // rings from the nose gun
    virtual void fire2(float dt);  // the spiral after the rings
    virtual void fire3(float dt);  // streams from the side guns
    virtual void fire4(float dt);  // aimed pairs
    // After a hop: the streams or the rings, at random.
    virtual void startFire();
    // Five seconds after a hop: the aimed bursts.
    virtual void startFire2();

    int shotCount = 0;   // rings or stream volleys fired
    int shotCount2 = 0;  // aimed pairs fired in the current burst
    int burstRound = 0;  // aimed bursts fired

private:
    const FlyingBossTuning& tuning_;
};
