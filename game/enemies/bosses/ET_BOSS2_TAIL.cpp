#include "enemies/bosses/ET_BOSS2_TAIL.h"

#include "engine/base/Ref.h"

ET_BOSS2_TAIL* ET_BOSS2_TAIL::enemyAircraftWithInfo(int hp, int points, ET_BOSS2_HEAD* head, int distance, int index) {
    auto* tail = new ET_BOSS2_TAIL();
    return eng::autoreleaseIfInit(tail, tail->initEnemyAircraftWithInfo(hp, points, head, distance, index));
}

bool ET_BOSS2_TAIL::initEnemyAircraftWithInfo(int hp, int points, ET_BOSS2_HEAD* head, int distance, int index) {
    // Hung from near its narrow end, so it swings behind the last body segment.
    return initSegment(kImage, eng::Color3B(160, 100, 200), eng::Vec2(0.5f, 0.25f), hp, points, head, distance, index);
}
