#include "effects/ParticlePreset.h"

#include <limits>

#include "engine/render/TextureCache.h"

namespace effects {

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
