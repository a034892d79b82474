#include "effects/ParticlePreset.h"

#include <limits>
#include <memory>

#include "engine/render/TextureCache.h"

namespace effects {

namespace {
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

eng::ParticleSystem* takeFinishedSystem(PresetPool& pool) {
    const size_t n = pool.all.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (pool.cursor + k) % n;
        eng::ParticleSystem* system = pool.all[i].get();
        if (system->getReferenceCount() != 1 || system->getParent()) continue;
        pool.cursor = i + 1;
        resetNode(*system);
        return system;
    }
    return nullptr;
}

void keepSystem(PresetPool& pool, eng::ParticleSystem* system) { pool.all.emplace_back(system); }

void clearPresetPools() {
    for (auto& pool : presetPools()) {
        std::vector<eng::RefPtr<eng::ParticleSystem>> dying;
        dying.swap(pool->all);
        pool->cursor = 0;
        dying.clear();
    }
}

void finishPreset(eng::ParticleSystem& system, const char* textureFile, bool additive) {
    system.setTexture(eng::TextureCache::instance().addImage(textureFile));
    system.setBlendAdditive(additive);
    system.setAutoRemoveOnFinish(true);
}

float ratePerLife(unsigned count, float life) {
    if (!(life > 0)) return std::numeric_limits<float>::infinity();
    return static_cast<float>(count) / life;
}

}  // namespace effects
