// The rules the battle layer decides itself: the collision pass of each frame, the bomb, the
// craft's death and respawn, game over, and the end of a mission.
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "app/DataModel.h"
#include "app/PlayerOptions.h"
#include "battle/BattleRoster.h"
#include "battle/GameHUD.h"
#include "battle/GameOverLayer.h"
#include "battle/MissionCompleteLayer.h"
#include "battle/GameScene.h"
#include "battle/ShotGrid.h"
#include "events/BattleLog.h"
#include "effects/ParticleBombExploding.h"
#include "effects/Shake.h"
#include "enemies/EnemyAircraft.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleBatch.h"
#include "player/Fighter1.h"
#include "player/ProjectileBase.h"

namespace {

constexpr float kBombSeconds = 4.0f;
constexpr float kBombDamagePerSecond = 3000;
constexpr float kBombSecondBlast = 1.2f;
constexpr float kBombShakeStrength = 10;
constexpr float kContactDamageToEnemy = 200;
constexpr float kRespawnDelay = 3.0f;
constexpr float kRespawnY = 200;
constexpr int kFighterZ = 10;
constexpr int kOverlayZ = 20;
// Share of the bomb's shake left with calm effects on.
constexpr float kCalmShakeShare = 0.25f;
// Above the display's z-order 2 in the battle scene.
constexpr int kAboveDisplayZ = 3;
constexpr float kExitFlightSeconds = 1.0f;
constexpr float kExitPause = 0.5f;
constexpr float kMusicFadeSeconds = 1.4f;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

constexpr const char* kBombBurstKey = "bombBurst";
constexpr const char* kBombDamageKey = "bombDamage";
constexpr const char* kRespawnKey = "respawn";

b2Vec2 toB2(const eng::Vec2& p) { return b2Vec2(p.x, p.y); }

// Points added around a shape's box before a shot is ruled out, against rounding at its edge.
constexpr float kBoxSlack = 0.5f;

// Where the enemy's hit shape sits: its world position, its rotation in whole degrees turned
// into Box2D's counter-clockwise radians.
b2Transform enemyTransform(const EnemyAircraft& enemy) {
    const int degrees = static_cast<int>(enemy.getRotation());
    return b2Transform(toB2(enemy.getWorldPosition()), b2Rot(static_cast<float>(-degrees * kRadiansPerDegree)));
}

b2Transform fighterTransform(const Fighter& fighter) { return b2Transform(toB2(fighter.getPosition()), b2Rot(0)); }

bool bodiesTouch(const b2PolygonShape& craft, const b2Transform& craftAt, const b2Shape& shape,
                 const b2Transform& shapeAt) {
    b2Manifold manifold;
    manifold.pointCount = 0;
    switch (shape.GetType()) {
    case b2Shape::e_circle:
        b2CollidePolygonAndCircle(&manifold, &craft, craftAt, static_cast<const b2CircleShape*>(&shape), shapeAt);
        break;
    case b2Shape::e_polygon:
        b2CollidePolygons(&manifold, &craft, craftAt, static_cast<const b2PolygonShape*>(&shape), shapeAt);
        break;
    default: break;
    }
    return manifold.pointCount > 0;
}

void removeEveryEnemyBullet() { BattleRoster::current().removeEveryEnemyShot(); }

}  // namespace

void GameScene::collisionDetection() {
    // Enemies shot down here stay listed until the pass ends, so no phase's indices move.
    BattleRoster::EnemyWalk walk(BattleRoster::current());
    // Shots that hit stay listed, marked, until the pass ends: indices hold still.
    BattleRoster::ShotWalk shotWalk(BattleRoster::current());
    hitEnemiesWithShots();
    Fighter* fighter = BattleRoster::current().fighter();
    if (!fighter) return;
    eng::RefPtr<Fighter> craft(fighter);
    if (hitCraftWithBullets(*fighter)) return;
    ramEnemiesWithCraft(*fighter);
}

void GameScene::hitEnemiesWithShots() {
    BattleRoster& roster = BattleRoster::current();
    auto& enemies = roster.enemies();
    auto& shots = roster.shots();

    // Player shots against enemies. Each enemy looks at the shots of the cells its box
    // covers, highest index first as a walk down the whole list would meet them; should shots
    // join the list during the pass, or the box not be a range, the enemy walks the whole list.
    // Spent shots stay listed until the pass ends and are stepped over.
    const eng::Size screen = eng::SceneManager::instance().getWinSize();
    shotGrid.build(shots, screen.width, screen.height);
    for (size_t e = enemies.size(); e-- > 0;) {
        EnemyAircraft* enemy = enemies[e].get();
        if (!enemy->hitShape() || roster.isLeaving(enemy)) continue;
        const b2Transform at = enemyTransform(*enemy);
        const bool circle = enemy->hitShape()->GetType() == b2Shape::e_circle;
        // Shots outside the shape's box cannot be inside the shape: the exact test is skipped.
        b2AABB box;
        enemy->hitShape()->ComputeAABB(&box, at, 0);
        const float lowX = box.lowerBound.x - kBoxSlack, highX = box.upperBound.x + kBoxSlack;
        const float lowY = box.lowerBound.y - kBoxSlack, highY = box.upperBound.y + kBoxSlack;
        // True when the shot ends this enemy.
        auto tryShot = [&](ProjectileBase* shot) {
            const eng::Vec2 p = shot->getPosition();
            if (p.x < lowX || p.x > highX || p.y < lowY || p.y > highY) return false;
            if (!enemy->hitShape()->TestPoint(at, toB2(p))) return false;
            // A round enemy flashes where the shot crosses its middle line.
            const eng::Vec2 hit = circle ? eng::Vec2(p.x, at.p.y) : p;
            enemy->takeDamage(static_cast<float>(shot->damage));
            shot->removeProjectileAnimated(false);
            if (enemy->hitPoints() <= 0) {
                enemy->removeEnemyAircraftAnimated(true);
                return true;
            }
            enemy->projectileHit(hit);
            return false;
        };
        if (shots.size() != shotGrid.builtCount() || !(lowX <= highX) || !(lowY <= highY)) {
            for (size_t s = shots.size(); s-- > 0;) {
                ProjectileBase* shot = shots[s].get();
                if (shot->isLeavingList()) continue;
                if (tryShot(shot)) break;
            }
            continue;
        }
        for (uint32_t i : shotGrid.candidates(lowX, highX, lowY, highY)) {
            ProjectileBase* shot = shotGrid.shot(i);
            if (shot->isLeavingList()) continue;
            if (tryShot(shot)) break;
        }
    }
}

bool GameScene::hitCraftWithBullets(Fighter& craft) {
    Fighter* fighter = &craft;
    const b2Transform craftAt = fighterTransform(*fighter);
    // What can stop a bullet is the craft's shape and its add-ons' (unturned, where they
    // stand): a bullet outside the box around them all is ruled out without the exact tests.
    // A craft of another kind might absorb bullets elsewhere, so it keeps every test.
    const bool boxed = typeid(*fighter) == typeid(Fighter1) || typeid(*fighter) == typeid(Fighter);
    b2AABB reach;
    reach.lowerBound.Set(INFINITY, INFINITY);
    reach.upperBound.Set(-INFINITY, -INFINITY);
    auto cover = [&reach](const b2Shape& shape, const b2Transform& at) {
        b2AABB box;
        shape.ComputeAABB(&box, at, 0);
        reach.Combine(box);
    };
    if (fighter->hitShape) cover(*fighter->hitShape, craftAt);
    for (const auto& extension : fighter->extensions) {
        if (!extension->hitShape) continue;
        const eng::Vec2& at = extension->getPosition();
        cover(*extension->hitShape, b2Transform(b2Vec2(at.x, at.y), b2Rot(0)));
    }
    const float lowX = reach.lowerBound.x - kBoxSlack, highX = reach.upperBound.x + kBoxSlack;
    const float lowY = reach.lowerBound.y - kBoxSlack, highY = reach.upperBound.y + kBoxSlack;
    // Enemy shots against the add-ons, then the craft.
    auto& bullets = BattleRoster::current().enemyShots();
    for (size_t b = bullets.size(); b-- > 0;) {
        ProjectileBase* shot = bullets[b].get();
        if (shot->isLeavingList()) continue;
        const eng::Vec2 p = shot->getPosition();
        if (boxed && (p.x < lowX || p.x > highX || p.y < lowY || p.y > highY)) continue;
        eng::RefPtr<ProjectileBase> bullet(shot);
        if (fighter->projectileHitExtension(p)) {
            bullet->removeProjectileAnimated(false);
            continue;
        }
        if (!fighter->hitShape || !fighter->hitShape->TestPoint(craftAt, toB2(p))) continue;
        fighter->setHp(fighter->hp - static_cast<float>(bullet->damage));
        bullet->removeProjectileAnimated(false);
        if (fighter->hp <= 0) {
            fighter->setHp(0);
            BattleLog::instance().note("life_lost", "cause=bullet kind=%s", BattleLog::kindOf(*bullet));
            fighterExpo();
            return true;
        }
    }
    return false;
}

void GameScene::ramEnemiesWithCraft(Fighter& craft) {
    // The craft's body against enemies that fly.
    Fighter* fighter = &craft;
    if (!fighter->hitShape) return;
    BattleRoster& roster = BattleRoster::current();
    auto& enemies = roster.enemies();
    const b2Transform craftAt = fighterTransform(*fighter);
    for (size_t e = enemies.size(); e-- > 0;) {
        EnemyAircraft* enemy = enemies[e].get();
        if (enemy->hasNoContact() || !enemy->hitShape() || roster.isLeaving(enemy)) continue;
        if (!bodiesTouch(*fighter->hitShape, craftAt, *enemy->hitShape(), enemyTransform(*enemy))) continue;
        fighter->setHp(fighter->hp - enemy->fullHitPoints() * 0.5f);
        enemy->takeDamage(kContactDamageToEnemy);
        if (enemy->hitPoints() <= 0) enemy->removeEnemyAircraftAnimated(true);
        if (fighter->hp <= 0) {
            fighter->setHp(0);
            BattleLog::instance().note("life_lost", "cause=contact kind=%s", BattleLog::kindOf(*enemy));
            fighterExpo();
            return;
        }
    }
}

void GameScene::bombTrigger() {
    BattleLog::instance().note("bomb", "left=%d", DataModel::sharedDataModel()->getFighterBomb());
    spawnHoldTime_ = kBombSeconds;
    bombEffect(0);
    // A calmer screen, for players who need it: one burst instead of two, a quarter of the shake.
    const bool calm = player_options::calmEffects();
    if (!calm) schedule([this](float dt) { bombEffect(dt); }, kBombBurstKey, kBombSecondBlast, 0);
    schedule([this](float dt) { bombUpdate(dt); }, kBombDamageKey, 0);
    eng::AudioPlayer::instance().playEffect("Sounds/bomb.wav");
    const float strength = calm ? kBombShakeStrength * kCalmShakeShare : kBombShakeStrength;
    if (Shake* shake = Shake::actionWithDuration(kBombSeconds, strength)) runAction(shake);
}

void GameScene::bombEffect(float) {
    eng::ParticleBatch* batch = BattleRoster::current().fireBatch();
    if (!batch) return;
    if (ParticleBombExploding* blast = ParticleBombExploding::create()) {
        const eng::Size win = eng::SceneManager::instance().getWinSize();
        blast->setPosition(win.width * 0.5f, win.height * 0.5f);
        batch->addChild(blast);
    }
}

void GameScene::bombUpdate(float dt) {
    spawnHoldTime_ -= dt;
    if (spawnHoldTime_ <= 0) {
        unschedule(kBombDamageKey);
        return;
    }
    auto& enemies = BattleRoster::current().enemies();
    {
        BattleRoster& roster = BattleRoster::current();
        BattleRoster::EnemyWalk walk(roster);
        for (size_t e = enemies.size(); e-- > 0;) {
            EnemyAircraft* enemy = enemies[e].get();
            if (roster.isLeaving(enemy)) continue;
            enemy->takeDamage(kBombDamagePerSecond * dt);
            if (enemy->hitPoints() <= 0) enemy->removeEnemyAircraftAnimated(true);
        }
    }
    removeEveryEnemyBullet();
}

void GameScene::fighterExpo() {
    DataModel* model = DataModel::sharedDataModel();
    eng::RefPtr<Fighter> fighter(BattleRoster::current().fighter());
    if (!fighter) return;
    fighter->fighterExpo();
    fighter->removeFromParent(true);
    BattleRoster::current().setFighter(nullptr);

    model->setFighterLife(model->getFighterLife() - 1);
    model->fighterWeaponType = 0;
    model->fighterWeaponUpgrade = 0;
    model->setCheckPointGameDifficulty(model->getGameDifficulty());
    BattleLog::instance().note("lives", "left=%d", model->getFighterLife());
    if (model->getFighterLife() <= 0) {
        BattleLog::instance().keepFinalScore(model->getTotalScore());
        // The table gets the score before the display shows 0.
        model->saveHighScores();
        model->setTotalScore(0);
        model->checkPointTotalScore = 0;
    }

    // The trail waits for the craft's return rather than being made again.
    if (shipTrail_) {
        spareTrail_ = shipTrail_;
        shipTrail_->removeFromParent(true);
    }
    shipTrail_ = nullptr;
    if (craftBody_) craftBody_->GetUserData().pointer = 0;

    spawnHoldTime_ = kRespawnDelay;
    scheduleOnce([this](float) { fighterRespawn(); }, kRespawnKey, kRespawnDelay);
}

void GameScene::fighterRespawn() {
    DataModel* model = DataModel::sharedDataModel();
    if (model->getFighterLife() >= 1) {
        spawnHoldTime_ = 0;
        const eng::Size win = eng::SceneManager::instance().getWinSize();
        Fighter1* craft = Fighter1::create();
        if (!craft) return;
        BattleRoster::current().setFighter(craft);
        craft->setPosition(win.width * 0.5f, kRespawnY);
        addChild(craft, kFighterZ);
        if (craftBody_) craftBody_->GetUserData().pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(craft));
        craft->resumeFire();
        createShipTrail();
        return;
    }

    setTouchEnabled(false);
    removeMouseJoint();
    if (GameHUD* hud = BattleRoster::current().hud()) hud->setButtonsEnabled(false);
    unschedule(kBombDamageKey);
    spawnHoldTime_ = kRespawnDelay;  // the script stays held for good
    showGameOver();
}

void GameScene::completeMission() {
    setTouchEnabled(false);
    removeMouseJoint();
    if (craftBody_) {
        craftBody_->GetUserData().pointer = 0;
        if (world_) world_->DestroyBody(craftBody_);
        craftBody_ = nullptr;
    }
    Fighter* fighter = BattleRoster::current().fighter();
    if (fighter) {
        fighter->stopFire();
        const float top = eng::SceneManager::instance().getWinSize().height * 1.5f;
        fighter->runAction(eng::Sequence::create(
            eng::MoveTo::create(kExitFlightSeconds, eng::Vec2(fighter->getPositionX(), top)),
            eng::DelayTime::create(kExitPause), eng::CallFunc::create([this]() { showMissionEnd(); })));
    }
    fadeBackgroundMusicFrom(eng::AudioPlayer::instance().getBackgroundMusicVolume(), 0, kMusicFadeSeconds);
    if (!fighter) showMissionEnd();  // nothing to fly off: the mission ends at once
}

void GameScene::showMissionEnd() {
    DataModel* model = DataModel::sharedDataModel();
    if (Fighter* fighter = BattleRoster::current().fighter()) {
        eng::RefPtr<Fighter> keep(fighter);
        fighter->removeFromParent(true);
        BattleRoster::current().setFighter(nullptr);
    }
    if (GameHUD* hud = BattleRoster::current().hud()) hud->disableButtons(true);
    if (shipTrail_) shipTrail_->removeFromParent(true);
    shipTrail_ = nullptr;
    const bool allCompleted = model->gameMission == 6;
    if (allCompleted) model->saveHighScores();
    showMissionComplete(allCompleted);
}

// The end overlays live in the battle layer, which otherwise draws under the display: lift it
// above so the overlay is alone on top.
void GameScene::raiseAboveDisplay() {
    if (getParent()) setZOrder(kAboveDisplayZ);
}

void GameScene::showGameOver() {
    battleEnd_ = BattleEnd::GameOver;
    raiseAboveDisplay();
    BattleLog::instance().battleEnded("game_over", BattleLog::instance().finalScore());
    if (GameOverLayer* overlay = GameOverLayer::gameOver()) addChild(overlay, kOverlayZ);
}

void GameScene::showMissionComplete(bool allCompleted) {
    battleEnd_ = BattleEnd::MissionComplete;
    raiseAboveDisplay();
    BattleLog::instance().battleEnded("mission_complete", DataModel::sharedDataModel()->getTotalScore());
    if (MissionCompleteLayer* overlay = MissionCompleteLayer::allMissionCompleted(allCompleted))
        addChild(overlay, kOverlayZ);
}
