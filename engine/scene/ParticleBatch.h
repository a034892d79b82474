#pragma once
// Node that draws all its child particle systems on its texture in one draw call per blend
// function (the systems of one batch normally share one blend, so one call in all).
// Children on another texture, or that are not particle systems, are drawn on their own.
// A batch whose image is missing draws none of its systems (they still run and finish).
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;
class ParticleSystem;

class ParticleBatch : public Node {
public:
    // An auto-released batch on the image `file` (through the texture cache) holding room for
    // `capacity` particles; grows only when its systems need more (never during steady play).
    static ParticleBatch* create(const std::string& file, unsigned capacity = 500);
    static ParticleBatch* createWithTexture(Texture* texture, unsigned capacity = 500);
    ParticleBatch();
    ~ParticleBatch() override;
    bool initWithTexture(Texture* texture, unsigned capacity);

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    // Room for `systems` children and the renderer's storage for the batch's quads, made at load
    // so that neither a new high of systems nor of particles allocates in play.
    void reserveSystems(size_t systems);
    // Quads its systems may need at once (the capacity asked for, or more).
    size_t getQuadCapacity() const { return quadCapacity_; }

private:
    void reserveFor(const Node* child);
    bool drawsInBatch(const Node* child) const;

    RefPtr<Texture> texture_;
    size_t quadCapacity_ = 0;
};

}  // namespace eng
