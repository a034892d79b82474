#pragma once
// A body segment of the segmented boss: retraces the head's track a fixed distance behind it
// and fires leaning fans. Shot down it turns into a grey wreck that keeps following and keeps
// stopping bullets, but neither fires nor scores again.
#include <vector>

#include "enemies/bosses/ET_BOSS2_HEAD.h"
#include "engine/base/Geometry.h"

class ET_BOSS2_BODY : public ET_BOSS2_HEAD {
public:
    static constexpr const char* kImage = "Images/enemy/boss2_body.png";
    static ET_BOSS2_BODY* enemyAircraftWithInfo(int hitPoint, int score, ET_BOSS2_HEAD* head, int followDistance,
                                                int segmentIndex);
    bool initEnemyAircraftWithInfo(int hitPoint, int score, ET_BOSS2_HEAD* head, int followDistance, int segmentIndex);
    ~ET_BOSS2_BODY() override;
    // Room of the track: the straight start, and the track once it is walked at any speed.
    static size_t trailRoom(int followDistance) { return static_cast<size_t>(followDistance) + 2; }

    void defineShape() override;
    // Moves the segment to the point `followDistance` of track behind the head, then turns it.
    void enemyAircraftLogic(float dt) override;
    void removeEnemyAircraftAnimated(bool animated) override;
    // Starts the track as a straight line above the head.
    void methodForParsingPath() override;
    void fire(float dt) override;
    void startFire() override;
    // Lets go of the head, so a chain left standing at the end of a battle is freed.
    void cleanup() override;

    bool isWreck() const { return isRemoved(); }

    eng::RefPtr<ET_BOSS2_HEAD> leader;
    std::vector<eng::Vec2> trail;  // the head's recent positions, newest first
    int followDistance = 0;
    int segmentIndex = 0;

protected:
    bool initSegment(const char* image, const eng::Color3B& tint, const eng::Vec2& anchor, int hitPoint, int score,
                     ET_BOSS2_HEAD* head, int distance, int index);
    // Places the segment on the trail; false while the trail is still too short.
    bool followTrail();
};
