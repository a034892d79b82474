/*
 * Fills particle systems from rows of looks and recycles them through one pool per preset type. A
 * preset's create asks takeFinishedSystem for an idle system and runs its init, which ends in
 * applyLooks; a newly made one goes to keepSystem once its init has succeeded. The pools sit in
 * one static list, and reference counts decide which systems are free.
 */
#include "effects/ParticlePreset.h"

#include <limits>
#include <memory>

#include "effects/EffectsContext.h"
#include "engine/render/TextureCache.h"

namespace effects {

namespace {
// Held by pointer because presetPoolOf keeps a reference to its pool for good: when the vector
// grows, the pointers move and the pools stay put.
std::vector<std::unique_ptr<PresetPool>>& presetPools() {
    static std::vector<std::unique_ptr<PresetPool>> pools;
    return pools;
}

// What a new node starts with; a preset sets every emitter field itself.
void resetNode(eng::ParticleSystem& system) {
    system.setPosition(eng::Vec2());
    system.setAnchorPoint(eng::Vec2());
    system.setContentSize(eng::Size());
    system.setIgnoreAnchorPointForPosition(false);
    system.setScale(1);
    system.setRotation(0);
    system.setVisible(true);
    system.setTag(eng::kInvalidTag);
    system.setColor(eng::Color3B::white());
    system.setOpacity(255);
}
}  // namespace

PresetPool& registerPresetPool() {
    presetPools().push_back(std::make_unique<PresetPool>());
    return *presetPools().back();
}

// Searches round from the cursor: with 3 systems and a cursor of 2 it tries 2, 0, 1. An empty pool
// skips the loop, so there is no modulo by 0.
eng::ParticleSystem* takeFinishedSystem(PresetPool& pool) {
    const size_t n = pool.all.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (pool.cursor + k) % n;
        eng::ParticleSystem* system = pool.all[i].get();
        // A count of 1 is the pool's own reference. A system just created but not yet given a
        // parent is still held by its pending autorelease, so it is passed over.
        if (system->getReferenceCount() != 1 || system->getParent()) continue;
        pool.cursor = i + 1;
        resetNode(*system);
        return system;
    }
    return nullptr;
}

void keepSystem(PresetPool& pool, eng::ParticleSystem* system) { pool.all.emplace_back(system); }

// The list is emptied before the systems are released, so a destructor that reaches the pool finds
// it empty. The pools themselves stay, since presetPoolOf still refers to them.
void clearPresetPools() {
    for (auto& pool : presetPools()) {
        std::vector<eng::RefPtr<eng::ParticleSystem>> dying;
        dying.swap(pool->all);
        pool->cursor = 0;
        dying.clear();
    }
}

void applyLooks(eng::ParticleSystem& system, const ParticleLooks& looks, unsigned count) {
    system.setDuration(looks.duration);
    system.setEmitterMode(looks.mode);
    system.setPositionType(looks.positionType);
    // The kStarsLooks row spreads 30 particles over 2 s, 15 a second; kEffect2Looks has no
    // emitSeconds, so its 30 go out over the duration of 0.01 s.
    const float seconds = looks.emitSeconds > 0 ? looks.emitSeconds : looks.duration;
    system.setEmissionRate(looks.allAtOnce ? std::numeric_limits<float>::infinity()
                                           : static_cast<float>(count) / seconds);
    if (looks.inWindow) {
        const eng::Size win = windowSize();
        system.setPosition(eng::Vec2(win.width * looks.position.x, win.height * looks.position.y));
        system.setPosVar(eng::Vec2(win.width * looks.posVar.x, win.height * looks.posVar.y));
    } else {
        system.setPosVar(looks.posVar);
    }
    system.setGravity(looks.gravity);
    system.setSpeed(looks.speed.value);
    system.setSpeedVar(looks.speed.var);
    system.setAngle(looks.angle.value);
    system.setAngleVar(looks.angle.var);
    system.setTangentialAccel(looks.tangentialAccel.value);
    system.setTangentialAccelVar(looks.tangentialAccel.var);
    system.setRadialAccel(looks.radialAccel.value);
    system.setRadialAccelVar(looks.radialAccel.var);
    system.setStartRadius(looks.startRadius.value);
    system.setStartRadiusVar(looks.startRadius.var);
    system.setEndRadius(looks.endRadius.value);
    system.setEndRadiusVar(looks.endRadius.var);
    system.setRotatePerSecond(looks.rotatePerSecond.value);
    system.setRotatePerSecondVar(looks.rotatePerSecond.var);
    system.setLife(looks.life.value);
    system.setLifeVar(looks.life.var);
    system.setStartSize(looks.startSize.value);
    system.setStartSizeVar(looks.startSize.var);
    system.setEndSize(looks.endSize.value);
    system.setEndSizeVar(looks.endSize.var);
    system.setStartSpin(looks.startSpin.value);
    system.setStartSpinVar(looks.startSpin.var);
    system.setEndSpin(looks.endSpin.value);
    system.setEndSpinVar(looks.endSpin.var);
    system.setStartColor(looks.startColor.value);
    system.setStartColorVar(looks.startColor.var);
    system.setEndColor(looks.endColor.value);
    system.setEndColorVar(looks.endColor.var);
    system.setTexture(eng::TextureCache::instance().addImage(looks.texture));
    system.setBlendAdditive(looks.additive);
    // Leaving the parent is what lets takeFinishedSystem offer the system again.
    system.setAutoRemoveOnFinish(true);
}

}  // namespace effects
