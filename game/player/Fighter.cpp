/*
 * Keeps the craft state that does not depend on a weapon family: health, the invincible flag, the
 * firing switch and the final explosion. Firing changes are passed on to every add-on, health
 * changes go to the battle's HUD if there is one, and fighterExpo stops all fire before it adds
 * effects and scatters pickups.
 */
#include "player/Fighter.h"

#include <cmath>
#include <cstdlib>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/ParticleBatch.h"
#include "player/DropItem.h"
#include "player/ProjectileBase.h"

Fighter::Fighter() = default;

Fighter::~Fighter() {
    delete hitShape;
    hitShape = nullptr;
}

void Fighter::blinkDone() { invincible = false; }

void Fighter::resumeFire() {
    firing = true;
    for (auto& extension : extensions) extension->resumeFire();
}

void Fighter::stopFire() {
    firing = false;
    auto& shots = BattleRoster::current().shots();
    // Runs backwards because each removal shortens the list. The RefPtr keeps the shot alive until
    // its own removal call has returned.
    for (size_t i = shots.size(); i-- > 0;) {
        if (i >= shots.size()) continue;  // a removal may take more than one shot
        eng::RefPtr<ProjectileBase> shot = shots[i];
        if (shot) shot->removeProjectileAnimated(false);
    }
    for (auto& extension : extensions) extension->stopFire();
}

bool Fighter::projectileHitExtension(const eng::Vec2&) { return false; }

void Fighter::setHp(float value) {
    // While invincible, only a strictly higher value gets through, so repairs still work during
    // the blink. The negated comparison turns away NaN then as well.
    if (!(value > hp) && invincible) return;
    hp = value;
    if (GameHUD* hud = BattleRoster::current().hud()) hud->setHealthPercent(hp / kFullHp);
}

void Fighter::setUpgrade(int level) { upgrade = level; }

void Fighter::fighterExpo() {
    stopFire();
    const eng::Vec2 at = getPosition();
    if (eng::ParticleBatch* fire = BattleRoster::current().fireBatch()) {
        if (ParticleExploding* blast = ParticleExploding::create()) {
            blast->setPosition(at);
            fire->addChild(blast, 0);
        }
    }
    if (eng::ParticleBatch* lines = BattleRoster::current().lineBatch()) {
        if (ParticleEffect2* sparks = ParticleEffect2::create()) {
            sparks->setPosition(at);
            lines->addChild(sparks, 0);
        }
        if (ParticleEffect* debris = ParticleEffect::create()) {
            debris->setPosition(at);
            lines->addChild(debris, 0);
        }
    }
    if (GameScene* layer = BattleRoster::current().layer()) layer->gridEffectAtPosition(at);
    eng::AudioPlayer::instance().playEffect("Sounds/fighterExpo.wav");

    // One weapon pickup per level, fanned clockwise over the lower half of a circle.
    static const char* const kWeaponItems[3] = {"PI_ASSIST", "PI_GUN_STRAIGHT", "PI_GUN_FLUSH"};
    const float w = eng::SceneManager::instance().getWinSize().width;
    for (int i = 0; i < upgrade; ++i) {
        const char* name = kWeaponItems[lrand48() % 3];
        // Dividing by upgrade + 1 keeps the last angle short of half a turn. At level 3 the angles
        // are 0, -45 and -90 degrees; with a width of 640 the first pickup lands at (520, 600) and
        // the last at (320, 400). Level 0 drops nothing.
        const double a = i * (-M_PI) * (1.0 / (upgrade + 1));
        const eng::Vec2 p(static_cast<float>(w * 0.5 + 200 * std::cos(a)), static_cast<float>(600 + 200 * std::sin(a)));
        DropItem::create(name, p);
    }
}
