#pragma once
// Shared creation steps of the particle presets: recycling, texture, blend, self-removal.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"

namespace effects {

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

// The preset with its pool of `count` initialised, auto-released, or null: a finished one of
// the same preset when there is one (its particles' storage is reused), else a new one.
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
    T* system = new T();
    if (!system->initWithTotalParticles(count)) {
        delete system;
        return nullptr;
    }
    keepSystem(pool, system);
    system->autorelease();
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

// Texture through the cache, the blend mode and removal once the burst has died.
void finishPreset(eng::ParticleSystem& system, const char* textureFile, bool additive);

// Emission rate "count / life" as the presets write it: a life of 0 gives an endless rate,
// which emits the whole pool in the first frame.
float ratePerLife(unsigned count, float life);

}  // namespace effects
