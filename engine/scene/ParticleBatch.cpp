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
    quads_.reserve(std::max(1u, capacity));
    return true;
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
    // Grows at adding time so that drawing never allocates.
    if (needed > quads_.capacity()) quads_.reserve(needed);
}

void ParticleBatch::addChild(Node* child, int z, int tag) {
    if (!child) return;
    Node::addChild(child, z, tag);
    reserveFor(child);
}

void ParticleBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    const std::vector<Node*>& children = getChildren();
    quads_.clear();
    BlendFunc runBlend;
    bool haveRun = false;
    auto flushRun = [&]() {
        if (haveRun && !quads_.empty())
            renderer.drawQuads(texture_.get(), nullptr, runBlend, quads_.data(), quads_.size());
        quads_.clear();
        haveRun = false;
    };
    for (size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        if (!child) continue;
        if (!drawsInBatch(child)) {
            flushRun();
            child->visit(renderer, toWorld);
            continue;
        }
        auto* system = static_cast<ParticleSystem*>(child);
        if (!texture_ || !system->isVisible() || system->getParticleCount() == 0) continue;
        if (haveRun && system->getBlendFunc() != runBlend) flushRun();
        runBlend = system->getBlendFunc();
        haveRun = true;
        size_t start = quads_.size();
        size_t room = quads_.capacity() - start;
        if (room < system->getParticleCount()) {
            // Only reachable when a system's pool grew after it was added.
            flushRun();
            runBlend = system->getBlendFunc();
            haveRun = true;
            start = 0;
            room = quads_.capacity();
        }
        size_t n = std::min<size_t>(system->getParticleCount(), room);
        quads_.resize(start + n);  // within capacity: no allocation
        AffineTransform systemToWorld = system->nodeToParentTransform().then(toWorld);
        system->fillQuads(quads_.data() + start, n, systemToWorld);
    }
    flushRun();
}

}  // namespace eng
