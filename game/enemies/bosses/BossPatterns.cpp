/*
 * Sets up a boss in steps: initBossSprite loads the picture and joins the battle layer,
 * readBossInfo lists the boss and fills its fields from the script entry, and setHitPolygon gives
 * it a shape.
 */
#include "enemies/bosses/BossPatterns.h"

#include <string>
#include <string_view>

#include "battle/BattleRoster.h"
#include "battle/GameScene.h"

namespace boss {

bool initBossSprite(EnemyAircraft& b, const char* image, const eng::Color3B& tint) {
    if (!b.initWithFile(image)) return false;
    if (GameScene* layer = BattleRoster::current().layer()) layer->addChild(&b, 1);
    b.setColor(tint);
    return true;
}

void readBossInfo(EnemyAircraft& b, const ScriptAttributes& info, float speed, const eng::Vec2& start) {
    BattleRoster::current().enemies().push_back(&b);
    auto text = [&info](const char* key) -> std::string_view {
        auto it = info.find(key);
        return it == info.end() ? std::string_view() : std::string_view(it->second);
    };
    b.setStartPosition({2 * scriptFloat(text("pos_x")), 2 * scriptFloat(text("pos_y"))});
    b.setPathName(text("path"));
    // A boss with its own hit point and score totals must set them after this call, which
    // overwrites both.
    b.startWithHitPoints(scriptFloat(text("hit_point")));
    b.setShiftPath(scriptBool(text("path_align")));
    b.setScore(scriptInt(text("score")));
    b.setDropItem(std::string(text("item")));
    b.setMoveSpeed(speed);
    b.setPosition(start);
}

void setHitPolygon(EnemyAircraft& b, const b2Vec2* vertices, int count) {
    auto* polygon = new HitPolygon();
    GameScene::setPolygonInOrder(*polygon, vertices, count);
    // The boss takes the polygon over and frees its previous shape, so keep no pointer to the old
    // one.
    b.setHitShape(polygon);
}

}  // namespace boss
