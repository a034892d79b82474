/*
 * Allocates a HitPolygon rather than a plain Box2D polygon, so the shape's memory comes from the
 * recycled blocks.
 */
#include "enemies/HitOutlines.h"

#include "battle/GameScene.h"
#include "enemies/EnemyAircraft.h"

namespace hit_outline {

b2PolygonShape* newPolygon(const b2Vec2* outline, int count) {
    auto* polygon = new HitPolygon();
    GameScene::setPolygonInOrder(*polygon, outline, count);
    return polygon;
}

}  // namespace hit_outline
