#include "battle/BattleWarmUp.h"

#include <vector>

#include "battle/BattleRoster.h"
#include "effects/Blade.h"
#include "effects/ParticleBombExploding.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "effects/ParticleLaserHit.h"
#include "effects/ParticlePreset.h"
#include "enemies/ActionLagrangeTo.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/ground/ET_OBJECT.h"
#include "enemies/ground/ET_TURRET.h"
#include "enemies/midbosses/ET_BATTLESHIP.h"
#include "enemies/midbosses/ET_MID_BOSS.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "player/DronesExtension.h"
#include "player/EnemyProjectile.h"
#include "player/Fighter1.h"
#include "player/PI_ASSIST.h"
#include "player/PI_BOMB.h"
#include "player/PI_GUN_FLUSH.h"
#include "player/PI_GUN_STRAIGHT.h"
#include "player/PI_LIFE.h"
#include "player/PI_SCORE_01.h"
#include "player/PI_SCORE_02.h"
#include "player/PI_SCORE_03.h"
#include "player/EnemyProjectile2.h"
#include "player/EnemyProjectile3.h"
#include "player/EnemyProjectile4.h"
#include "player/LaserBeam.h"
#include "player/OrbitersExtension.h"
#include "player/Projectile.h"
#include "player/Projectile2.h"
#include "player/Projectile2Upgrade.h"
#include "player/ProjectileUpgrade.h"
#include "player/ProjectileKinds.h"
#include "player/ShotPool.h"
#include "player/TraceLaser.h"
#include "player/TraceLaserUpgrade.h"
#include "player/WingmanExtension.h"

namespace {
// In flight at once in the busiest battles: the craft's volleys cross the screen in about a
// second, enemy bullets live for up to five, a kill's explosion for two (the endless mode's
// waves fall two dozen at a time).
constexpr size_t kCraftShots = 96;
constexpr size_t kWingmanShots = 64;
constexpr size_t kEnemyBullets = 160;
constexpr size_t kExplosions = 32;
constexpr size_t kHits = 32;
// Pickups of one kind on the screen at once (medals from a wave of kills).
constexpr size_t kPickupsOfAKind = 24;
// Add-ons of one kind at once, and those let go of in the same frame as new ones come.
constexpr size_t kAddOnsOfAKind = 8;
// Homing lasers of each kind in flight at once: both drones fire pairs, twice as often boosted.
constexpr size_t kHomingLasers = 24;
// Sprites in a shared batch at once: a bullet picture's batch may hold the whole bullet list
// (the last boss's rings), a big enemy's picture a screenful of turrets or crates.
constexpr size_t kBulletsOfAPicture = 1024;
constexpr size_t kCraftBulletsOfAPicture = 512;
constexpr size_t kBigEnemiesOfAPicture = 64;
// Nodes with running actions at once at the busiest: every shot and bullet in flight, the
// enemies on their paths, pickups and effects.
constexpr size_t kTargetsWithActions = 1536;
// Steps of enemy paths and pickups alive at once, of each action kind.
constexpr size_t kActionsOfAKind = 192;
// Every bullet flies by a move, and the zigzagging jets run three steps per leg, a dozen legs each.
constexpr size_t kPathStepsOfAKind = 1536;
// Nodes with timers or a per-frame update at once at the busiest, and timers on each.
constexpr size_t kTimedTargets = 768;
constexpr int kTimersPerTarget = 3;
// Objects made in one frame at the busiest (a bomb's explosions, a boss's rings of bullets).
constexpr size_t kAutoreleasedAtOnce = 4096;
// Step lists of sequences (two per sequence), by bytes up to this, ready at load.
constexpr size_t kStepListBytes = 512;
constexpr size_t kStepListsOfASize = 48;

template <class... Kinds>
void reserveActions() {
    (eng::recycled_blocks::reserve(sizeof(Kinds), kActionsOfAKind), ...);
}

template <class... Kinds>
void reserveAddOns() {
    (eng::recycled_blocks::reserve(sizeof(Kinds), kAddOnsOfAKind), ...);
}

template <class... Kinds>
void reservePickups() {
    (eng::recycled_blocks::reserve(sizeof(Kinds), kPickupsOfAKind), ...);
}

// The scheduler keeps the records of timers that ended for the next ones: running a crowd
// of them once at load grows its lists to a busy battle's size.
void warmUpTimers() {
    static const char* const kKeys[kTimersPerTarget] = {"warm-up timer key of a long name a",
                                                        "warm-up timer key of a long name b",
                                                        "warm-up timer key of a long name c"};
    std::vector<eng::RefPtr<eng::Node>> targets;
    targets.reserve(kTimedTargets);
    for (size_t i = 0; i < kTimedTargets; ++i) {
        eng::Node* node = eng::Node::create();
        for (const char* key : kKeys) node->schedule([](float) {}, key, 1.0f);
        node->scheduleUpdate();
        targets.emplace_back(node);
    }
    for (auto& node : targets) {
        node->unscheduleAllTimers();
        node->unscheduleUpdate();
    }
}

// A picture's file read and its name kept, so that a sprite made of it in play copies no name.
void readPicture(const char* picture) { eng::TextureCache::instance().addImage(eng::Sprite::keptPictureName(picture)); }

// Pictures first shown in the middle of a battle: pickups, add-ons and the end-of-battle panels.
const char* const kPicturesShownLater[] = {
    "Images/dropitem1.png",
    "Images/dropitem2.png",
    "Images/hp.png",
    "Images/fighter.png",
    "Images/wingman.png",
    "Images/orbiter.png",
    "Images/drone.png",
    "Images/shipTrail.png",
    "Images/laserHeader.png",
    "Images/laserTail.png",
    "Images/streak1.png",
    "Images/buttons/bomb.png",
    "Images/buttons/confirmBg.png",
    "Images/buttons/quitButton2.png",
    "Images/buttons/nextButton2.png",
    "Images/buttons/noButton.png",
    "Images/buttons/yesButton.png",
    "Images/buttons/retryButton.png",
    "Images/buttons/resumeButton.png",
    "Images/buttons/helpButton.png",
    "Images/buttons/settingsButton.png",
};
}  // namespace

void warmUpBattlePools() {
    eng::SceneManager::instance().getActionManager().reserveTargets(kTargetsWithActions);
    eng::recycled_blocks::reserve(sizeof(HitCircle), kActionsOfAKind);
    eng::recycled_blocks::reserve(sizeof(HitPolygon), 16);
    warmUpTimers();
    // A bomb lets go of a screenful of bullets inside one tick.
    eng::SceneManager::instance().getScheduler().reserveTargets(kTimedTargets);
    eng::Node::removeFromParents(nullptr, 0);
    eng::AutoreleasePool::current().reserve(kAutoreleasedAtOnce);
    for (const char* picture : kPicturesShownLater) readPicture(picture);
    // Shot pictures, else the first bullet of each kind reads its file in the middle of play
    // (the plain enemy bullet shares the third kind's picture; the homing laser is a spark).
    const char* const shotPictures[] = {
        Projectile::kImage,       ProjectileUpgrade::kImage, Projectile2::kImage,        Projectile2Upgrade::kImage,
        EnemyProjectile3::kImage, EnemyProjectile2::kImage,  EnemyProjectile4::kImage,   "Images/fire.png",
        kPlainEnemyBullet.image,  kCommonEnemyBullet.image,  kSpinningEnemyBullet.image, kFastEnemyBullet.image,
        kMainGunBullet.image,     kWingmanBullet.image,
    };
    for (const char* picture : shotPictures) readPicture(picture);
    for (const char* picture : {ET_TURRET::kImage, ET_OBJECT::kImage, ET_MID_BOSS::kImage, ET_BATTLESHIP::kImage})
        readPicture(picture);
    // Enemy bullets and big enemies share a batch per picture: made now, in the scene at first use.
    BattleRoster& roster = BattleRoster::current();
    for (const char* picture :
         {kPlainEnemyBullet.image, kCommonEnemyBullet.image, kSpinningEnemyBullet.image, kFastEnemyBullet.image})
        roster.prepareSpriteBatch(picture, kBulletsOfAPicture);
    for (const char* picture : {kMainGunBullet.image, kWingmanBullet.image})
        roster.prepareSpriteBatch(picture, kCraftBulletsOfAPicture);
    for (const char* picture : {ET_TURRET::kImage, ET_OBJECT::kImage, ET_MID_BOSS::kImage, ET_BATTLESHIP::kImage})
        roster.prepareSpriteBatch(picture, kBigEnemiesOfAPicture);
    ShotPool::reserve<Projectile>(kCraftShots);
    ShotPool::reserve<ProjectileUpgrade>(kCraftShots);
    ShotPool::reserve<Projectile2>(kWingmanShots);
    ShotPool::reserve<Projectile2Upgrade>(kWingmanShots);
    ShotPool::reserve<EnemyProjectile>(kEnemyBullets);
    ShotPool::reserve<EnemyProjectile2>(kEnemyBullets);
    ShotPool::reserve<EnemyProjectile3>(kEnemyBullets);
    ShotPool::reserve<EnemyProjectile4>(kEnemyBullets);
    ShotPool::reserve<TraceLaser>(kHomingLasers);
    ShotPool::reserve<TraceLaserUpgrade>(kHomingLasers);
    // Every homing laser draws its trail; the stroke and length are set again at each launch.
    Blade::reserve(TraceLaser::kBladePicture, TraceLaser::kBladeStroke, TraceLaser::kBladePoints, 2 * kHomingLasers);
    // Each kept shot holds its own flight (a move, a call-back, their sequence and its step
    // lists) for good, so the enemies' path steps are kept ready only after the shots took theirs.
    for (size_t bytes : {sizeof(eng::MoveTo), sizeof(eng::EaseInOut), sizeof(eng::CallFunc)})
        eng::recycled_blocks::reserve(bytes, kPathStepsOfAKind);
    reserveActions<eng::MoveTo, eng::MoveBy, eng::EaseInOut, eng::EaseIn, eng::CallFunc, eng::DelayTime, eng::Sequence,
                   eng::RepeatForever, eng::Repeat, eng::RotateTo, eng::RotateBy, eng::ScaleTo, eng::Blink,
                   eng::Animate, ActionLagrangeTo>();
    for (size_t bytes = 16; bytes <= kStepListBytes; bytes += 16)
        eng::recycled_blocks::reserve(bytes, kStepListsOfASize);
    reservePickups<PI_GUN_FLUSH, PI_GUN_STRAIGHT, PI_ASSIST, PI_BOMB, PI_LIFE, PI_SCORE_01, PI_SCORE_02, PI_SCORE_03>();
    PI_SCORE_01::prepareTurn(kMedal250.image);
    // The craft's add-ons, made at a weapon pickup, and what they make with them.
    reserveAddOns<WingmanExtension, LaserExtension, OrbitersExtension, DronesExtension>();
    // The craft that comes back after a loss, while the lost one may still be let go of.
    eng::recycled_blocks::reserve(sizeof(Fighter1), 1);
    eng::recycled_blocks::reserve(sizeof(CraftHitShape), 1);
    eng::recycled_blocks::reserve(sizeof(Fighter::AddOnList::value_type) * Fighter1::kAddOnsAtOnce, 1);
    eng::recycled_blocks::reserve(sizeof(AddOnHitCircle), kAddOnsOfAKind);
    LaserExtension::prepareForBattle(kAddOnsOfAKind);
    DronesExtension::prepareForBattle({Fighter1::kFirstDroneTrail, Fighter1::kSecondDroneTrail}, kAddOnsOfAKind);
    TraceLaser::prepareTargets(BattleRoster::current().enemies().capacity());
    // The drones' lightning draws plain lines: their shader is made here, not at its first draw.
    eng::ShaderCache::instance().builtIn(eng::BuiltInProgram::PositionUColor);
    effects::reservePreset<ParticleExploding>(kExplosions);
    effects::reservePreset<ParticleEffect>(kExplosions);
    effects::reservePreset<ParticleEffect2>(kExplosions);
    effects::reservePreset<ParticleHit>(kHits);
    effects::reservePreset<ParticleBombExploding>(2);
    // Both glow rings of the laser, and its hits.
    effects::reservePreset<ParticleLaserHit>(2 * LaserExtension::kGlowRing + kHits);
}
