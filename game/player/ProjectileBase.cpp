/*
 * Carries a shot from launch to recycling: initPlayerBullet dresses it, puts it into the scene and
 * the shot list and starts its flight; the flight's end calls projectileMoveFinished, which takes
 * it out of both and gives it to ShotPool. prepareForReuse clears the looks and numbers of the
 * last flight, while the picture name and the flight action stay for the next one.
 */
#include "player/ProjectileBase.h"

#include <algorithm>
#include <cmath>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/FindFromBothEnds.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SpriteBatch.h"
#include "player/ProjectileKinds.h"
#include "player/ShotPool.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kBulletBatchZ = 6;
}  // namespace

ProjectileBase::ProjectileBase() = default;
ProjectileBase::~ProjectileBase() = default;

void ProjectileBase::removeProjectileAnimated(bool) { leaveBattle(BattleRoster::current().shots()); }

void ProjectileBase::leaveBattle(std::vector<eng::RefPtr<ProjectileBase>>& shots) {
    // The list and the scene may hold the last references to an unpooled shot, so this one keeps
    // it alive to the end of the method.
    eng::RefPtr<ProjectileBase> keepAlive(this);
    BattleRoster::current().takeShotOff(shots, this);
    removeFromParent(true);
    if (!getParent()) ShotPool::giveBack(this);
}

void ProjectileBase::prepareForReuse() {
    waitingInPool_ = false;
    setScale(1);
    setRotation(0);
    setVisible(true);
    setTag(eng::kInvalidTag);
    setColor(eng::Color3B::white());
    setOpacity(255);
    setFlipX(false);
    setFlipY(false);
    speed = 0;
    damage = 0;
    targetPosition = eng::Vec2();
}

void ProjectileBase::moveToTargetPosition() {
    // 900 points at speed 900 last 1 second; a speed of 0 gives 0 instead of a division by zero.
    const float duration = speed > 0 ? getPosition().distance(targetPosition) / speed : 0;
    // The same action each time the shot is fired: nothing is allocated in full fire.
    if (flight_ && flight_->getTarget()) flight_ = nullptr;  // still flying: a second flight
    prepareFlight();
    flight_->initWithDuration(duration, targetPosition);
    runAction(flight_.get());
}

void ProjectileBase::prepareFlight() {
    if (flight_) return;
    flight_ = eng::MoveToThenCall::create(0, targetPosition, [this]() { projectileMoveFinished(); });
}

void ProjectileBase::projectileMoveFinished() { removeProjectileAnimated(false); }

bool ProjectileBase::initPicture(const char* image) {
    // Compares the pointers, not the text: an equal name at another address just goes through
    // loading again.
    if (image == pictureName_ && getTexture()) return initWithTexture(getTexture());
    if (!initWithFile(image)) return false;
    pictureName_ = image;
    return true;
}

bool ProjectileBase::initPlayerBullet(const CraftBulletKind& kind, const eng::Vec2& p, float angle) {
    if (!initPicture(kind.image)) return false;
    setScale(kind.scale);
    setRotation(angle);
    setPosition(p);
    damage = kind.damage;
    speed = kind.speed;
    setAnchorPoint(eng::Vec2(0.5f, 0));

    const float h = eng::SceneManager::instance().getWinSize().height;
    // Where the slanted line meets the top edge: from (100, 200) at 45 degrees with h = 1000, x is
    // 100 + 800 * 1 = 900. The anchor set above makes this the tail's end point.
    targetPosition = eng::Vec2(p.x + (h - p.y) * std::tan(angle * kRadiansPerDegree), h);

    if (GameScene* layer = BattleRoster::current().layer()) {
        if (eng::SpriteBatch* batch = BattleRoster::current().sharedSpriteBatch(kind.image, layer, kBulletBatchZ)) {
            batch->addChild(this);
        } else {
            layer->addChild(this, kBulletBatchZ);
        }
    }
    BattleRoster::current().shots().push_back(this);
    moveToTargetPosition();
    return true;
}
