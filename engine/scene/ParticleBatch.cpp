#include "engine/scene/ParticleBatch.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"

namespace eng {

ParticleBatch* ParticleBatch::create(const std::string& file, unsigned capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

ParticleBatch* ParticleBatch::createWithTexture(Texture* texture, unsigned capacity) {
    auto* batch = new ParticleBatch();
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

ParticleBatch::ParticleBatch() = default;
ParticleBatch::~ParticleBatch() = default;

bool ParticleBatch::initWithTexture(Texture* texture, unsigned capacity) {
    // A missing texture still gives a working (invisible-textured) batch, as a sprite would.
    texture_ = texture;
    quadCapacity_ = std::max(1u, capacity);
    return true;
}

void ParticleBatch::reserveSystems(size_t systems) {
    reserveChildren(systems);
    Renderer::current().reserveQuadStorage(quadCapacity_);
}

void ParticleBatch::setTexture(Texture* texture) { texture_ = texture; }

bool ParticleBatch::drawsInBatch(const Node* child) const {
    auto* system = child ? child->asParticleSystem() : nullptr;
    return system && system->getTexture() == texture_.get();
}

void ParticleBatch::reserveFor(const Node* child) {
    auto* system = child ? child->asParticleSystem() : nullptr;
    if (!system || !drawsInBatch(child)) return;
    size_t needed = system->getTotalParticles();
    for (Node* other : getChildren()) {
        if (other != child && drawsInBatch(other))
            needed += static_cast<const ParticleSystem*>(other)->getTotalParticles();
    }
    // The renderer's storage grows at adding time so that drawing never allocates.
    if (needed > quadCapacity_) {
        quadCapacity_ = needed;
        Renderer::current().reserveQuadStorage(needed);
    }
}

void ParticleBatch::addChild(Node* child, int z, int tag) {
    if (!child) return;
    Node::addChild(child, z, tag);
    reserveFor(child);
}

void ParticleBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    // Consecutive systems of one blend share the renderer's pending batch, so they make one
    // call; another blend or a child drawn on its own starts the next.
    for (Node* child : getChildren()) {
        if (!child) continue;
        if (!drawsInBatch(child)) {
            child->visit(renderer, toWorld);
            continue;
        }
        auto* system = static_cast<ParticleSystem*>(child);
        if (!texture_ || !system->isVisible() || system->getParticleCount() == 0) continue;
        system->drawInto(renderer, system->getBlendFunc(), system->nodeToParentTransform().then(toWorld));
    }
}

}  // namespace eng
