#include "player/ProjectileBase.h"

#include <algorithm>
#include <cmath>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SpriteBatch.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kBulletBatchZ = 6;
}  // namespace

ProjectileBase::ProjectileBase() = default;
ProjectileBase::~ProjectileBase() = default;

void ProjectileBase::removeProjectileAnimated(bool) {
    eng::RefPtr<ProjectileBase> keepAlive(this);
    auto& shots = DataModel::sharedDataModel()->getProjectileArray();
    auto it = std::find(shots.begin(), shots.end(), this);
    if (it != shots.end()) shots.erase(it);
    removeFromParent(true);
}

void ProjectileBase::moveToTargetPosition() {
    const float duration = speed > 0 ? getPosition().distance(targetPosition) / speed : 0;
    auto* move = eng::MoveTo::create(duration, targetPosition);
    auto* done = eng::CallFunc::create([this]() { projectileMoveFinished(); });
    runAction(eng::Sequence::create(move, done));
}

void ProjectileBase::projectileMoveFinished() { removeProjectileAnimated(false); }

bool ProjectileBase::initPlayerBullet(const char* image, float scale, int bulletDamage,
                                      float bulletSpeed, const eng::Vec2& p, float angle) {
    if (!initWithFile(image)) return false;
    setScale(scale);
    setRotation(angle);
    setPosition(p);
    damage = bulletDamage;
    speed = bulletSpeed;
    setAnchorPoint(eng::Vec2(0.5f, 0));

    const float h = eng::SceneManager::instance().getWinSize().height;
    targetPosition = eng::Vec2(p.x + (h - p.y) * std::tan(angle * kRadiansPerDegree), h);

    DataModel* model = DataModel::sharedDataModel();
    if (GameScene* layer = model->getGameLayer()) {
        if (eng::SpriteBatch* batch = model->sharedSpriteBatch(image, layer, kBulletBatchZ)) {
            batch->addChild(this);
        } else {
            layer->addChild(this, kBulletBatchZ);
        }
    }
    model->getProjectileArray().push_back(this);
    moveToTargetPosition();
    return true;
}
