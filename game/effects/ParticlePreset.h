#pragma once
// Shared creation steps of the particle presets: pool, texture, blend, self-removal.
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"

namespace effects {

// Allocates the preset, initialises its pool of `count`, returns it auto-released or null.
template <typename T>
T* createPreset(unsigned count) {
    T* system = new T();
    return eng::autoreleaseIfInit(system, system->initWithTotalParticles(count));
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
