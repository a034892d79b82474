/*
 * Turns the running battle into plain lists of what a player could read off the screen. Each
 * capture reads the roster, the display and the data model afresh, converts node positions to
 * screen points and drops what lies outside the screen. Enemy speeds need two calls: the last list
 * is swapped into previousEnemies_ and matched against the new one, so captures must follow the
 * frames in order. With no battle on the screen the lists are emptied, and the next battle starts
 * with nothing to match.
 */
#include "autopilot/BattleView.h"

#include <cmath>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "enemies/EnemyAircraft.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/MenuItem.h"
#include "player/DropItem.h"
#include "player/Fighter.h"
#include "player/PI_BOMB.h"
#include "player/PI_GUN_FLUSH.h"
#include "player/PI_LIFE.h"
#include "player/ProjectileBase.h"

namespace {

// An enemy this close to where one of the frame before would be by its last motion is that one.
constexpr float kMatchDistance = 24;
// A jet that turns and dashes at the craft leaves its last motion behind: it is then the
// nearest one that looks the same, within what the fastest dash covers in a frame.
constexpr float kFastestEnemy = 3600;
// About the same picture size (one that grows or shrinks in a frame included): the same kind
// to the eye.
constexpr float kSameLook = 0.1f;

// The slack is one point plus a tenth of a's side on each axis: beside a picture 40 wide, 44
// passes and 46 does not. It grows with the first argument, so swapping the two can change a
// borderline answer.
bool looksAlike(const eng::Vec2& a, const eng::Vec2& b) {
    return std::fabs(a.x - b.x) <= 1 + kSameLook * a.x && std::fabs(a.y - b.y) <= 1 + kSameLook * a.y;
}
// Things this far past the screen's edge are not seen yet.
constexpr float kScreenMargin = 8;

eng::Vec2 onScreen(const eng::Node& node) {
    const eng::Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

// A mirrored node has a negative scale, hence the absolute values; without them visibleIn would
// shrink the box instead of widening it.
eng::Vec2 halfSizeOf(const eng::Node& node) {
    const eng::Size s = node.getContentSize();
    return eng::Vec2(0.5f * s.width * std::fabs(node.getScaleX()), 0.5f * s.height * std::fabs(node.getScaleY()));
}

// Two opposite corners are converted and then sorted, so a parent that flips an axis still gives a
// rectangle with positive sides.
eng::Rect worldRect(const eng::Node& node) {
    const eng::Rect box = node.boundingBox();
    const eng::Node* parent = node.getParent();
    if (!parent) return box;
    const eng::Vec2 a = parent->convertToWorldSpace(box.origin);
    const eng::Vec2 b = parent->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY()));
    return eng::Rect(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Tests box against box: with half.x of 10 and a left edge at 0, a thing counts from x = -18 on.
bool visibleIn(const eng::Rect& screen, const eng::Vec2& p, const eng::Vec2& half) {
    return p.x + half.x >= screen.getMinX() - kScreenMargin && p.x - half.x <= screen.getMaxX() + kScreenMargin &&
           p.y + half.y >= screen.getMinY() - kScreenMargin && p.y - half.y <= screen.getMaxY() + kScreenMargin;
}

// Leaves kind untouched when it returns false, so the caller must test the result first. A drop of
// no more specific type counts as Score.
bool pickupKindOf(const eng::Node& node, PickupKind& kind) {
    if (!dynamic_cast<const DropItem*>(&node)) return false;
    if (const auto* life = dynamic_cast<const PI_LIFE*>(&node)) {
        kind = life->isLife ? PickupKind::Life : PickupKind::Health;
    } else if (dynamic_cast<const PI_BOMB*>(&node)) {
        kind = PickupKind::Bomb;
    } else if (dynamic_cast<const PI_GUN_FLUSH*>(&node)) {
        kind = PickupKind::Weapon;
    } else {
        kind = PickupKind::Score;
    }
    return true;
}

}  // namespace

BattleView::BattleView() {
    enemies.reserve(64);
    bullets.reserve(256);
    pickups.reserve(32);
    previousEnemies_.reserve(64);
}

void BattleView::clear() {
    inBattle = ended = paused = false;
    craft = Craft();
    lives = bombs = 0;
    health = 0;
    bombButton = pauseButton = eng::Rect();
    bombButtonEnabled = false;
    time = 0;
    enemies.clear();
    bullets.clear();
    pickups.clear();
    previousEnemies_.clear();
}

void BattleView::capture(float dt) {
    DataModel* model = DataModel::sharedDataModel();
    GameScene* layer = BattleRoster::current().layer();
    // Until the battle is on the screen (a fade into it takes no touches) nothing is seen.
    eng::SceneManager& scenes = eng::SceneManager::instance();
    if (!layer || !layer->isRunning() || layer->getParent() != static_cast<eng::Node*>(scenes.getRunningScene())) {
        clear();
        return;
    }
    // inBattle still holds the last call's answer here, so the clock restarts only on the first
    // capture of a battle.
    if (!inBattle) time = 0;
    inBattle = true;
    screen = eng::Rect(scenes.getVisibleOrigin().x, scenes.getVisibleOrigin().y, scenes.getVisibleSize().width,
                       scenes.getVisibleSize().height);
    ended = layer->battleEnd() != GameScene::BattleEnd::None;
    paused = scenes.isPaused();
    if (!paused) time += dt;

    craft = Craft();
    if (const Fighter* f = BattleRoster::current().fighter()) {
        craft.present = true;
        craft.position = onScreen(*f);
        craft.halfSize = halfSizeOf(*f);
    }
    lives = model->getFighterLife();
    bombs = model->getFighterBomb();
    health = 0;
    bombButtonEnabled = false;
    if (GameHUD* hud = BattleRoster::current().hud()) {
        health = hud->shownHealth();
        if (hud->bombItem()) {
            bombButton = worldRect(*hud->bombItem());
            bombButtonEnabled = hud->bombItem()->isEnabled() && hud->bombItem()->isVisible();
        }
        if (hud->pauseItem()) pauseButton = worldRect(*hud->pauseItem());
        // Must be known before the enemies and bullets are read, since neither gets a velocity
        // while paused.
        if (hud->getChildByTag(GameHUD::kPauseOverlayTag)) paused = true;
    }

    // Swapping keeps the storage of both lists, and the old entries bring their velocities along
    // for the prediction.
    previousEnemies_.swap(enemies);
    enemies.clear();
    for (const auto& e : BattleRoster::current().enemies()) {
        if (!e || e->isRemoved()) continue;
        Enemy seen;
        seen.position = onScreen(*e);
        seen.halfSize = halfSizeOf(*e);
        seen.ground = e->hasNoContact();
        if (visibleIn(screen, seen.position, seen.halfSize)) enemies.push_back(seen);
    }
    inferEnemyVelocities(dt);

    bullets.clear();
    for (const auto& b : BattleRoster::current().enemyShots()) {
        if (!b) continue;
        Bullet seen;
        seen.position = onScreen(*b);
        const eng::Vec2 half = halfSizeOf(*b);
        // The longer half side serves as the radius: a 4 by 12 picture becomes a circle of radius
        // 6 that covers its length.
        seen.radius = std::fmax(half.x, half.y);
        // A bullet flies straight at a steady speed to its end point: two frames show that much.
        const eng::Vec2 ahead = b->targetPosition - b->getPosition();
        // At its end point a bullet has no direction left to normalize, so its velocity stays
        // zero.
        if (!paused && ahead.lengthSquared() > 1e-6f) seen.velocity = ahead.normalized() * b->speed;
        if (visibleIn(screen, seen.position, half)) bullets.push_back(seen);
    }

    pickups.clear();
    for (const eng::Node* child : layer->getChildren()) {
        PickupKind kind;
        if (!child || !pickupKindOf(*child, kind) || !child->isVisible()) continue;
        const eng::Vec2 p = onScreen(*child);
        if (visibleIn(screen, p, eng::Vec2())) pickups.push_back({p, kind});
    }
}

// Two searches run side by side. The first compares with where an old enemy should be by now: one
// at y 300 falling at 600 is expected at 290 after 1/60 s, and found at 288 it matches and gets 12
// points over that time, 720 down. The second compares raw positions, within 60 points for such a
// frame, and is used only when the first finds nothing.
void BattleView::inferEnemyVelocities(float dt) {
    if (dt <= 0 || paused) return;
    const float farthest = kFastestEnemy * dt;
    for (Enemy& e : enemies) {
        const Enemy* best = nullptr;
        float bestDistance = kMatchDistance * kMatchDistance;
        const Enemy* nearest = nullptr;
        float nearestDistance = farthest * farthest;
        for (const Enemy& before : previousEnemies_) {
            if (before.ground != e.ground || !looksAlike(before.halfSize, e.halfSize)) continue;
            const float d = (before.position + before.velocity * dt - e.position).lengthSquared();
            if (d < bestDistance) {
                bestDistance = d;
                best = &before;
            }
            const float moved = (before.position - e.position).lengthSquared();
            if (moved < nearestDistance) {
                nearestDistance = moved;
                nearest = &before;
            }
        }
        if (!best) best = nearest;
        // Nothing alike was near enough: it is taken as new and keeps zero velocity.
        if (!best) continue;
        e.velocity = (e.position - best->position) / dt;
    }
}
