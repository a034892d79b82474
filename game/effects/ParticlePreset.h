#pragma once
// The particle presets as data: what tells one burst or star field from another, the nine rows
// the game uses, and the pools that recycle finished systems of each preset.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"

namespace effects {

// A value and the most a particle may differ from it either way.
struct Spread {
    float value = 0, var = 0;
};
struct ColorSpread {
    eng::Color4F value;  // white
    eng::Color4F var{0, 0, 0, 0};
};

// How one preset looks and runs. A row writes only what differs from these defaults: a still,
// white, endless gravity emitter of fire.png with the normal blend.
struct ParticleLooks {
    unsigned poolSize = 1;
    const char* texture = "Images/fire.png";
    bool additive = false;
    float duration = eng::kParticleDurationInfinity;
    eng::ParticleSystem::EmitterMode mode = eng::ParticleSystem::EmitterMode::Gravity;
    eng::ParticleSystem::PositionType positionType = eng::ParticleSystem::PositionType::Free;
    // The pool is emitted over this many seconds; 0: over the duration.
    float emitSeconds = 0;
    // The whole pool in the first frame (a spark that must show at once).
    bool allAtOnce = false;
    // Placed in the window: position and posVar are fractions of its size, not points.
    bool inWindow = false;
    eng::Vec2 position, posVar, gravity;
    Spread speed, angle, tangentialAccel, radialAccel;
    Spread startRadius, endRadius, rotatePerSecond;  // radius mode
    Spread life, startSize, endSize, startSpin, endSpin;
    ColorSpread startColor, endColor;
};

// Sets every emitter field of `system` (a pool of `count` just allocated) from `looks`, with
// its texture, blend and removal once the burst has died.
void applyLooks(eng::ParticleSystem& system, const ParticleLooks& looks, unsigned count);

// Systems of one preset made so far; each retained once by the list. One whose burst died
// and that nobody else holds is made fresh again instead of allocating a new one.
struct PresetPool {
    std::vector<eng::RefPtr<eng::ParticleSystem>> all;
    size_t cursor = 0;  // where the last search stopped
};
PresetPool& registerPresetPool();
// A system of the pool that only the pool holds, reset to a new node's looks; null if none.
eng::ParticleSystem* takeFinishedSystem(PresetPool& pool);
void keepSystem(PresetPool& pool, eng::ParticleSystem* system);
// Lets go of every kept system (end of a battle).
void clearPresetPools();

template <typename T>
PresetPool& presetPoolOf() {
    static PresetPool& pool = registerPresetPool();
    return pool;
}

// Makes `systems` finished systems of preset T ready before the battle needs them (their
// textures load now, not at the first explosion).
template <typename T>
void reservePreset(size_t systems) {
    PresetPool& pool = presetPoolOf<T>();
    for (size_t i = 0; i < systems; ++i) {
        T* system = new T();
        if (!system->initWithTotalParticles(T::kPoolSize)) {
            delete system;
            return;
        }
        keepSystem(pool, system);
        system->release();  // the pool's own reference stays
    }
}

// The preset with its pool of `count` initialised, auto-released, or null: a finished one of
// the same preset when there is one (its particles' storage is reused), else a new one.
template <typename T>
T* createPreset(unsigned count) {
    PresetPool& pool = presetPoolOf<T>();
    if (eng::ParticleSystem* reused = takeFinishedSystem(pool)) {
        T* system = static_cast<T*>(reused);
        if (!system->initWithTotalParticles(count)) return nullptr;
        system->retain();
        system->autorelease();
        return system;
    }
    T* fresh = new T();
    T* system = eng::autoreleaseIfInit(fresh, fresh->initWithTotalParticles(count));
    if (system) keepSystem(pool, system);
    return system;
}

// As createPreset, then scales the start and end sizes (not their variances).
template <typename T>
T* createScaledPreset(unsigned count, float scale) {
    T* system = createPreset<T>(count);
    if (system) {
        system->setStartSize(system->getStartSize() * scale);
        system->setEndSize(system->getEndSize() * scale);
    }
    return system;
}

// A named preset: the class is the kind (its pool, and what the battle log and tests see).
template <typename Self, const ParticleLooks& Looks>
class PresetParticles : public eng::ParticleSystem {
public:
    static constexpr unsigned kPoolSize = Looks.poolSize;
    // Auto-released, with start and end sizes times `scale`; null when the pool cannot be had.
    static Self* create(float scale = 1) { return createScaledPreset<Self>(kPoolSize, scale); }
    bool initWithTotalParticles(unsigned n) override {
        if (!ParticleSystem::initWithTotalParticles(n)) return false;
        applyLooks(*this, Looks, n);
        return true;
    }
};

// --- the presets ---------------------------------------------------------------------------

inline constexpr ParticleLooks kEffectLooks = [] {
    ParticleLooks p;
    p.poolSize = 300;
    p.texture = "Images/line.png";
    p.duration = 0.08f;
    p.speed = {350, 180};
    p.angle = {0, 360};
    p.life = {0.7f, 0};
    p.startSize = {16, 0};
    p.endSize = {20, 0};
    p.startColor = {{1, 1, 1, 1}, {0.5f, 0.5f, 1, 0}};
    p.endColor = {{0.7f, 0.78f, 1, 0.5f}, {0, 0, 0.6f, 0}};
    return p;
}();

inline constexpr ParticleLooks kEffect2Looks = [] {
    ParticleLooks p;
    p.poolSize = 30;
    p.texture = "Images/line.png";
    p.duration = 0.01f;
    p.speed = {150, 0};
    p.angle = {360, 360};
    p.tangentialAccel = {2000, 0};
    p.life = {0.55f, 0.05f};
    p.startSize = {32, 0};
    p.endSize = {24, 0};
    p.endColor = {{1, 1, 1, 1}, {0, 0, 0.6f, 0}};
    return p;
}();

// The fire of an enemy's explosion; the flash of a hit is the same fire, shorter and still.
inline constexpr ParticleLooks kExplodingLooks = [] {
    ParticleLooks p;
    p.poolSize = 3;
    p.additive = true;
    p.duration = 0.01f;
    p.posVar = {24, 24};
    p.life = {1.2f, 0.5f};
    p.startSize = {128, 0};
    p.endSize = {64, 0};
    p.startColor = {{0.8f, 0.8f, 1, 1}, {0, 0, 0.2f, 0}};
    p.endColor = {{0.6f, 0.67f, 0.8f, 0.2f}, {0, 0, 0.51f, 0}};
    return p;
}();

inline constexpr ParticleLooks kHitLooks = [] {
    ParticleLooks p = kExplodingLooks;
    p.poolSize = 2;
    p.positionType = eng::ParticleSystem::PositionType::Relative;
    p.posVar = {0, 0};
    p.life = {0.4f, 0};
    return p;
}();

inline constexpr ParticleLooks kBombExplodingLooks = [] {
    ParticleLooks p;
    p.poolSize = 15;
    p.additive = true;
    p.duration = 1.5f;
    p.posVar = {240, 360};
    p.gravity = {0, -80};
    p.life = {2, 0.5f};
    p.startSize = {640, 0};
    p.endSize = {560, 0};
    p.startColor = {{1, 0.8f, 0.6f, 1}, {0, 0, 0.2f, 0}};
    p.endColor = {{1, 0.67f, 0.6f, 0.1f}, {0, 0, 0.51f, 0}};
    return p;
}();

inline constexpr ParticleLooks kLaserHitLooks = [] {
    ParticleLooks p;
    p.poolSize = 10;
    p.additive = true;
    p.duration = 0.05f;
    p.allAtOnce = true;
    p.posVar = {12, 16};
    p.speed = {0, 100};
    p.angle = {105, 350};
    p.life = {0, 0.5f};
    p.startSize = {50, 30};
    p.endSize = {60, 0};
    p.startColor = {{0, 0.2f, 0.8f, 1}, {0.2f, 0.2f, 0.1f, 0}};
    p.endColor = {{0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 0}};
    return p;
}();

inline constexpr ParticleLooks kStarsLooks = [] {
    ParticleLooks p;
    p.poolSize = 30;
    p.emitSeconds = 2;
    p.inWindow = true;
    p.position = {0.5f, 0.5f};
    p.posVar = {0.5f, 0.5f};
    p.gravity = {0, -1};
    p.angle = {90, 12};
    p.life = {22, 0};
    p.startSize = {12, 8};
    p.endSize = {12, 8};
    p.startColor = {{0.7f, 0.78f, 1, 0.5f}, {0.41f, 0, 0.51f, 0}};
    p.endColor = p.startColor;
    return p;
}();

// The stars again, born along the top edge and falling faster.
inline constexpr ParticleLooks kStars2Looks = [] {
    ParticleLooks p = kStarsLooks;
    p.poolSize = 60;
    p.emitSeconds = 17;
    p.position = {0.5f, 1};
    p.posVar = {0.5f, 0};
    p.gravity = {0, -5};
    return p;
}();

inline constexpr ParticleLooks kBlackHoleLooks = [] {
    ParticleLooks p;
    p.poolSize = 1769;
    p.mode = eng::ParticleSystem::EmitterMode::Radius;
    p.emitSeconds = 7;
    p.inWindow = true;
    p.position = {0.5f, 0.5f};
    p.angle = {61, 269};
    p.startRadius = {450, 210};
    p.rotatePerSecond = {36, 0};
    p.life = {7, 1};
    p.startSize = {2, 12};
    p.endSize = {4, 0};
    p.startSpin = {-352, 0};
    p.endSpin = {0, 1249};
    p.startColor = {{0.7f, 0.7f, 1, 0.5f}, {0.4f, 0, 0.21f, 0}};
    p.endColor = {{0.5f, 0.5f, 1, 0.5f}, {0, 0, 0.51f, 0}};
    return p;
}();

}  // namespace effects
