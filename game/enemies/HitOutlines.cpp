#include "enemies/HitOutlines.h"

#include "battle/GameScene.h"

namespace hit_outline {

b2PolygonShape* newPolygon(const b2Vec2* outline, int count) {
    auto* polygon = new b2PolygonShape();
    GameScene::setPolygonInOrder(*polygon, outline, count);
    return polygon;
}

}  // namespace hit_outline
