/*
 * Runs the craft's main gun and builds the add-ons of its weapon family. Every frame fighterLogic
 * decides whether a volley is due, and fire then shoots it, as a short burst normally or as single
 * salvos during a boost. A family change goes through changeWeapon to newAttachment, which replays
 * setUpgrade level by level so that the step methods attach the right add-ons. Family and level
 * are also written to the shared DataModel, from which initWeapon restores them on a new craft.
 */
#include "player/Fighter1.h"
#include "battle/BattleRoster.h"
#include "events/BattleLog.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/AudioPlayer.h"
#include "player/DronesExtension.h"
#include "player/FireCadence.h"
#include "player/LaserBeam.h"
#include "player/OrbitersExtension.h"
#include "player/Projectile.h"
#include "player/ProjectileUpgrade.h"
#include "player/WingmanExtension.h"

namespace {
const std::string kGunSound = "Sounds/bulletGroup.wav";
constexpr float kSalvoInterval = 0.075f;

// The included list expands to one vertex array per entry; the pictures argument is dropped
// because only the outlines are needed here.
#define HIT_OUTLINE(name, pictures, ...) const b2Vec2 k##name##HitOutline[] = {__VA_ARGS__};
#include "player/FighterHitOutline.def"
#undef HIT_OUTLINE
// Bodies first, while the battle's world still knows them.
void dropAddOns(Fighter::AddOnList& extensions) {
    for (auto& extension : extensions) {
        extension->removeBody();
        // Clearing the list gives up only the craft's own references, so an add-on that has a
        // parent must also be taken out of the scene.
        if (extension->getParent()) extension->removeFromParent(true);
    }
    extensions.clear();
}
}  // namespace

Fighter1* Fighter1::create() { return eng::createAutoreleased<Fighter1>(); }

Fighter1::Fighter1() = default;

Fighter1::~Fighter1() { dropAddOns(extensions); }

bool Fighter1::init() {
    if (!initWithFile(kImage)) return false;
    defineShape();
    extensions.clear();
    extensions.reserve(kAddOnsAtOnce);
    invincible = true;
    // On a new craft fireInterval is still 0 here, so the timer starts at 10, far above the 0.35
    // set below. phaseFromCraft treats a timer above the interval as having no phase and returns
    // 0.
    fireTimer = fireInterval + 10;
    // This passes although invincible is already set, because hp starts at 0 and 200 is an
    // increase.
    setHp(kFullHp);
    fireInterval = kFireInterval;
    jointFrequency = 2.5f;
    salvoLength = 3;

    runAction(eng::Sequence::create(eng::Blink::create(5.0f, 15), eng::CallFunc::create([this]() { blinkDone(); })));
    scheduleOnce([this](float) { initWeapon(); }, kInitWeaponKey, 0.5f);
    schedule([this](float dt) { fighterLogic(dt); }, kLogicKey, 0);
    return true;
}

void Fighter1::defineShape() {
    delete hitShape;
    hitShape = new CraftHitShape();
    GameScene::setPolygonInOrder(*hitShape, kFighterHitOutline, static_cast<int>(std::size(kFighterHitOutline)));
}

void Fighter1::fighterLogic(float dt) {
    paceFire(dt, boostTimer, fireInterval, kFireInterval, kBoostFireInterval);
    // A gun replaced by the laser counts as not firing here, and fire checks the same condition
    // again to end a burst already under way.
    if (!volleyDue(dt, firing && !gunReplaced(), fireTimer, fireInterval)) return;
    if (boostTimer > 0) {
        // A burst still running from before the boost would double the boosted stream.
        unschedule(kFireKey);
        fire(0);
        // fire has just raised the count; clearing it gives the first burst after the boost its
        // full three salvos.
        salvoCount = 0;
    } else {
        // Three steps of 0.075 s take about 0.225 s, so a burst ends before the next volley is due
        // after 0.35 s.
        schedule([this](float step) { fire(step); }, kFireKey, kSalvoInterval);
    }
}

void Fighter1::fire(float) {
    ++salvoCount;
    if (!firing || gunReplaced()) {
        salvoCount = 0;
        unschedule(kFireKey);
        return;
    }
    const eng::Vec2 p = getPosition();
    if (upgrade < 2) {
        Projectile::createProjectileAtPostion(eng::Vec2(p.x - 10, p.y), 0);
        Projectile::createProjectileAtPostion(eng::Vec2(p.x + 10, p.y), 0);
    } else {
        ProjectileUpgrade::createProjectileAtPostion(eng::Vec2(p.x - 20, p.y), 0);
        ProjectileUpgrade::createProjectileAtPostion(p, 0);
        ProjectileUpgrade::createProjectileAtPostion(eng::Vec2(p.x + 20, p.y), 0);
    }
    if (weaponType != 3) {
        GameScene* layer = BattleRoster::current().layer();
        if (layer && layer->spawnHoldTime() <= 0) eng::AudioPlayer::instance().playEffect(kGunSound);
    }
    if (salvoCount >= salvoLength) {
        salvoCount = 0;
        unschedule(kFireKey);
    }
}

bool Fighter1::projectileHitExtension(const eng::Vec2& point) {
    const b2Vec2 p(point.x, point.y);
    for (auto& extension : extensions) {
        if (!extension->hitShape) continue;
        const eng::Vec2& at = extension->getPosition();
        // The outline is moved to the add-on's position but not turned, so the add-on's rotation
        // has no effect on the test.
        const b2Transform placed(b2Vec2(at.x, at.y), b2Rot(0));
        if (extension->hitShape->TestPoint(placed, p)) return true;
    }
    return false;
}

bool Fighter1::changeWeapon(int family) {
    if (weaponType == family) return false;
    // Must be set before newAttachment, since setUpgrade picks the step method by weaponType.
    weaponType = family;
    DataModel::sharedDataModel()->fighterWeaponType = family;
    newAttachment();
    return true;
}

bool Fighter1::spreadWeapon() { return changeWeapon(1); }
bool Fighter1::laserBeamWeapon() { return changeWeapon(2); }
bool Fighter1::homingWeapon() { return changeWeapon(3); }

void Fighter1::newAttachment() {
    dropAddOns(extensions);
    // Level by level up to the current one; setUpgrade moves `upgrade` as it goes.
    const int target = upgrade;
    // Starting at 0 matters: setUpgrade ignores a level equal to the current one. With a target of
    // 1, the call for 0 lowers upgrade first, so the call for 1 counts as a change and attaches
    // the add-ons.
    for (int i = 0; i <= target; ++i) setUpgrade(i);
}

void Fighter1::initWeapon() {
    DataModel* model = DataModel::sharedDataModel();
    // A damaged check point must not turn into free boost or a level the table lacks.
    upgrade = std::max(0, std::min(4, model->fighterWeaponUpgrade));
    // The level is already in place, because the family change below rebuilds up to it. With no
    // stored family the level is kept and nothing is attached.
    switch (model->fighterWeaponType) {
    case 1: spreadWeapon(); break;
    case 2: laserBeamWeapon(); break;
    case 3: homingWeapon(); break;
    default: break;
    }
}

float Fighter1::phaseFromCraft() const {
    if (fireTimer > fireInterval) return 0;
    // Half an interval is taken off so that an add-on fires between the craft's volleys. A timer
    // of 0.10 with an interval of 0.35 gives -0.075.
    return static_cast<float>(static_cast<double>(fireTimer) - 0.5 * static_cast<double>(fireInterval));
}

float Fighter1::phaseFromFirstExtension() const {
    if (extensions.empty()) return phaseFromCraft();
    const FighterExtension* first = extensions.front().get();
    return static_cast<float>(static_cast<double>(first->fireTimer) - 0.5 * static_cast<double>(first->fireInterval));
}

void Fighter1::attach(FighterExtension* extension, bool synced, float phase) {
    // An add-on whose pictures are missing is left out; the rest of the family still works.
    if (!extension) return;
    // A new add-on joins a running boost with the same time left as the craft.
    extension->boostTimer = boostTimer;
    if (synced) extension->syncFiringTime(phase);
    extensions.emplace_back(extension);
}

// Level 2 adds nothing here; its gain is in fire, which changes from two plain rounds to three
// upgraded ones.
void Fighter1::spreadStep(int level) {
    if (level == 1) {
        const float phase = phaseFromCraft();
        attach(WingmanExtension::createWithOffset(eng::Vec2(-80, -20), -5), true, phase);
        attach(WingmanExtension::createWithOffset(eng::Vec2(80, -20), 5), true, phaseFromCraft());
    } else if (level == 3) {
        const float phase = phaseFromFirstExtension();
        attach(WingmanExtension::createWithOffset(eng::Vec2(-140, -40), -15), true, phase);
        attach(WingmanExtension::createWithOffset(eng::Vec2(140, -40), 15), true, phaseFromFirstExtension());
    } else if (level == 4) {
        for (auto& extension : extensions)
            if (auto* wingman = dynamic_cast<WingmanExtension*>(extension.get())) wingman->setUpgraded(1);
    }
}

void Fighter1::laserStep(int level) {
    LaserExtension* beam = nullptr;
    OrbitersExtension* orbiter = nullptr;
    for (auto& extension : extensions) {
        // Add-ons are found by type, not by position, because attach leaves out any that could not
        // be created. At level 3 the orbiter found is the first one, as the second is not yet
        // attached.
        if (!beam) beam = dynamic_cast<LaserExtension*>(extension.get());
        if (!orbiter) orbiter = dynamic_cast<OrbitersExtension*>(extension.get());
    }
    switch (level) {
    case 1:
        attach(LaserExtension::create(), false, 0);
        attach(OrbitersExtension::create(), false, 0);
        break;
    case 2:
        if (beam) beam->setUpgraded(1);
        break;
    case 3:
        if (beam) beam->setUpgraded(2);
        if (OrbitersExtension* second = OrbitersExtension::create()) {
            // Half a turn behind the first: the two circle on opposite sides of the craft.
            if (orbiter)
                second->syncOrbitTime(static_cast<float>(static_cast<double>(orbiter->orbitTime) -
                                                         0.5 * static_cast<double>(orbiter->orbitPeriod)));
            attach(second, false, 0);
        }
        break;
    case 4:
        if (beam) beam->setUpgraded(3);
        break;
    default: break;
    }
}

void Fighter1::homingStep(int level) {
    if (level == 1) {
        attach(DronesExtension::createWithFollower(this, kFirstDroneTrail, 180), true, phaseFromCraft());
    } else if (level == 3) {
        // The second drone trails the first one, or the craft itself when the first could not be
        // created.
        eng::Sprite* lead = extensions.empty() ? static_cast<eng::Sprite*>(this) : extensions.front().get();
        const float phase = phaseFromFirstExtension();
        attach(DronesExtension::createWithFollower(lead, kSecondDroneTrail, -180), true, phase);
    } else if (level == 4) {
        for (auto& extension : extensions) extension->upgraded = 1;
    }
}

void Fighter1::setUpgrade(int level) {
    DataModel* model = DataModel::sharedDataModel();
    if (level == upgrade || level > 4) {
        if (level > 4) {
            // Boost time adds up: with 3 s left, another pickup at level 4 makes it 13 s. The
            // level itself stays as it is.
            boostTimer += 10;
            for (auto& extension : extensions) extension->boostTimer = boostTimer;
        }
        model->fighterWeaponUpgrade = upgrade;
        return;
    }
    upgrade = level;
    model->fighterWeaponUpgrade = upgrade;
    BattleLog::instance().note("weapon", "type=%d level=%d", weaponType, upgrade);
    switch (weaponType) {
    case 1: spreadStep(level); break;
    case 2: laserStep(level); break;
    case 3: homingStep(level); break;
    default: break;
    }
    // Add-ons attached just now have to take over the craft's firing state. The stopFire branch
    // also removes the craft's shots still in flight.
    if (firing) resumeFire();
    else stopFire();
}
