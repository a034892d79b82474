/*
 * Moves a drone along the recorded path of its follower and fires laser pairs on a timer. Each
 * update() first extends the trail and places the drone on it, then advances the fire timer, which
 * also decides when the bolt is visible. The bolt is a child of the game layer and not of the
 * drone, so its position, visibility and removal are all handled here.
 */
#include "player/DronesExtension.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "effects/Lightning.h"
#include "effects/PointStores.h"
#include "engine/platform/AudioPlayer.h"
#include "player/TraceLaser.h"
#include "player/TraceLaserUpgrade.h"

DronesExtension* DronesExtension::createWithFollower(eng::Sprite* lead, int distance, float spin) {
    auto* drone = new DronesExtension();
    return eng::autoreleaseIfInit(drone, drone->initWithFollower(lead, distance, spin));
}

DronesExtension::DronesExtension() = default;

DronesExtension::~DronesExtension() {
    // The layer would otherwise keep showing the bolt after its drone is gone.
    if (lightning && lightning->getParent()) lightning->removeFromParent(true);
    lightning = nullptr;
    point_stores::giveBack(trail);
}

// One below the room, because followTrail() inserts before it trims: distance 60 gives room for
// 753 points and a limit of 752, so the vector never has to grow.
size_t DronesExtension::trailLimit() const { return trailRoom(trailDistance) - 1; }

void DronesExtension::prepareForBattle(std::initializer_list<int> trailDistances, size_t count) {
    for (int distance : trailDistances) point_stores::reserve(trailRoom(distance), count);
    Lightning::prepareForBattle(count);
}

bool DronesExtension::initWithFollower(eng::Sprite* lead, int distance, float spin) {
    if (!lead || distance < 0) return false;
    if (!initWithFile(kImage)) return false;
    follower = lead;
    const eng::Vec2 f = lead->getPosition();
    setPosition(f.x, f.y + static_cast<float>(distance));
    trailDistance = distance;
    spinSpeed = spin;
    fireInterval = 1.0f;

    if (trail.capacity() < trailLimit() + 1) {
        point_stores::giveBack(trail);
        trail = point_stores::take(trailLimit() + 1);
    }
    // Seeds a straight trail from the follower up to just below the drone, newest first. Distance
    // 3 gives points at 0, 1 and 2 above the follower, with the drone at 3.
    for (int i = 0; i < distance; ++i) trail.emplace_back(f.x, f.y + static_cast<float>(i));

    GameScene* layer = BattleRoster::current().layer();
    lightning = Lightning::createWithStrikePoint(f - getPosition());
    if (lightning) {
        lightning->setPosition(getPosition());
        lightning->color = eng::Color3B(120, 170, 255);
        lightning->opacity = 240;
        lightning->pointSize = 4;
        lightning->displacement = 40;
        lightning->minDisplacement = 4;
        lightning->jitter = 8;
        lightning->setVisible(false);
        if (layer) layer->addChild(lightning.get(), -1);
    }
    joinBattle();
    return true;
}

void DronesExtension::followTrail() {
    const eng::Vec2 f = follower->getPosition();
    // A follower at rest adds no point, so the drone stops too instead of closing in.
    if (!trail.empty() && f.x == trail.front().x && f.y == trail.front().y) return;
    trail.insert(trail.begin(), f);
    double walked = 0;
    for (size_t i = 0; i + 1 < trail.size(); ++i) {
        walked += trail[i].distance(trail[i + 1]);
        // With distance 60 and steps of 25 the sums are 25, 50 and 75; the third passes 60, so the
        // drone takes trail[3] and that point and all older ones are dropped.
        if (walked > trailDistance) {
            setPosition(trail[i + 1]);
            trail.erase(trail.begin() + static_cast<std::ptrdiff_t>(i + 1), trail.end());
            break;
        }
    }
    if (trail.size() > trailLimit()) trail.pop_back();
    if (lightning) {
        lightning->setPosition(getPosition());
        lightning->strikePoint = f - getPosition();
    }
}

void DronesExtension::launchPair() {
    const eng::Vec2 kicks[2] = {{-18, -30}, {18, -30}};
    for (const eng::Vec2& kick : kicks) {
        if (upgraded == 1) TraceLaserUpgrade::createProjectileAtPostion(getPosition(), kick);
        else TraceLaser::createProjectileAtPostion(getPosition(), kick);
    }
    GameScene* layer = BattleRoster::current().layer();
    // The spawn hold silences the sound only; the lasers are launched either way.
    if (layer && layer->spawnHoldTime() <= 0) eng::AudioPlayer::instance().playEffect(kSound);
}

void DronesExtension::update(float dt) {
    if (follower) followTrail();
    setRotation(getRotation() + dt * spinSpeed);
    if (boostTimer > 0) boostTimer -= dt;
    else boostTimer = 0;
    if (!firing) {
        if (lightning) lightning->setVisible(false);
        return;
    }
    fireTimer += dt;
    if (fireTimer > fireInterval) {
        if (lightning) lightning->setVisible(true);
        // Subtracting keeps the overshoot, so the firing rate does not drift with frame length.
        fireTimer -= fireInterval;
        extraVolleyLock = 0;
        launchPair();
    }
    const double timer = fireTimer, interval = fireInterval;
    // A boosted drone fires again in the second quarter of the interval, between 0.25 and 0.5
    // seconds for an interval of 1. The lock closes on the first frame in this window, boosted or
    // not, and reopens with the next main volley.
    if (0.25 * interval < timer && timer < 0.5 * interval && extraVolleyLock < 1) {
        extraVolleyLock = 5;
        if (boostTimer > 0) launchPair();
    }
    if (fireTimer > 0.5 * static_cast<double>(fireInterval) && lightning) lightning->setVisible(false);
}
