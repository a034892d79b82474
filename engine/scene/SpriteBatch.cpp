/*
 * Draws a tree of sprites with one texture by writing their quads straight into the renderer's
 * buffer. A visit walks the children depth first, composes transforms on the way down and takes
 * one quad per sprite that has a picture. The quads come from a sink that reserves and commits
 * room in the renderer, and the largest need seen so far is kept in capacity_ as the size of later
 * reservations. Direct child sprites also hold a pointer back to the batch, which the removal
 * overrides and the destructor clear before the base class lets go of the child.
 */
#include "engine/scene/SpriteBatch.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {
Sprite* spriteOf(Node* node) { return node ? node->asSprite() : nullptr; }
}  // namespace

SpriteBatch* SpriteBatch::create(const std::string& file, size_t capacity) {
    SpriteBatch* b = new SpriteBatch();
    if (!b->initWithFile(file, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, size_t capacity) {
    SpriteBatch* b = new SpriteBatch();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatch::SpriteBatch() = default;

SpriteBatch::~SpriteBatch() {
    // A child referenced elsewhere can outlive the batch, and its pointer back here would then
    // dangle.
    for (Node* child : getChildren())
        if (auto* s = spriteOf(child)) s->setBatch(nullptr);
}

bool SpriteBatch::initWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return false;
    setTexture(texture);
    capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    return true;
}

bool SpriteBatch::initWithFile(const std::string& file, size_t capacity) {
    return initWithTexture(TextureCache::instance().addImage(file), capacity);
}

void SpriteBatch::setTexture(Texture* texture) {
    texture_ = texture;
    // Setting a texture replaces a blend set earlier, so a custom blend must be given after the
    // texture. Null leaves the blend alone.
    if (texture) blend_ = texture->normalBlend();
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Other nodes are still added below but get no batch pointer, and collect later skips them
    // with their whole subtree.
    if (auto* s = spriteOf(child)) s->setBatch(this);
    Node::addChild(child, z, tag);
}

void SpriteBatch::removeChild(Node* child, bool cleanup) {
    // The ownership test keeps a sprite's link to another batch intact when it is passed here by
    // mistake.
    if (auto* s = spriteOf(child))
        if (s->getBatch() == this) s->setBatch(nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatch::detachLeavingChildren() {
    for (Node* child : getChildren())
        if (auto* s = child && child->isLeaving() ? spriteOf(child) : nullptr)
            if (s->getBatch() == this) s->setBatch(nullptr);
    Node::detachLeavingChildren();
}

void SpriteBatch::removeAllChildren(bool cleanup) {
    for (Node* child : getChildren())
        if (auto* s = spriteOf(child)) s->setBatch(nullptr);
    Node::removeAllChildren(cleanup);
}

// Hands out the renderer's quads one by one, asking it for more room when they run out.
struct SpriteBatch::QuadSink {
    Renderer& renderer;
    Texture* texture;
    ShaderProgram* program;
    BlendFunc blend;
    size_t want;
    Quad* quads = nullptr;
    size_t room = 0, used = 0, total = 0;

    Quad* take() {
        // All counters start at 0, so the first call reserves too. With room for 29, the 30th call
        // commits those 29 and reserves again; total runs on across reservations.
        if (used == room) {
            finish();
            quads = renderer.reserveQuads(texture, program, blend, want, room);
            if (!quads) return nullptr;
        }
        ++total;
        return quads + used++;
    }
    void finish() {
        if (quads) renderer.commitQuads(used);
        quads = nullptr;
        room = used = 0;
    }
};

void SpriteBatch::collect(Node* node, const AffineTransform& parentToWorld, QuadSink& sink) {
    if (!node || !node->isVisible()) return;
    auto* sprite = spriteOf(node);
    if (!sprite) return;
    AffineTransform toWorld = node->nodeToParentTransform().then(parentToWorld);
    // A batch's crowd (bullets, shots) has no children: the sprite's quad alone.
    if (!node->hasChildren()) {
        if (sprite->hasPicture())
            if (Quad* q = sink.take()) sprite->fillWorldQuad(toWorld, *q);
        return;
    }
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // Children below zero first, then the sprite itself, then the rest.
    for (; i < children.size(); ++i) {
        if (!children[i]) continue;
        // Relies on the children being sorted by z. With z of -2, -1, 0 and 3, two are drawn
        // before the sprite, and the last loop goes on from the same index.
        if (children[i]->getZOrder() >= 0) break;
        collect(children[i], toWorld, sink);
    }
    if (sprite->hasPicture())
        if (Quad* q = sink.take()) sprite->fillWorldQuad(toWorld, *q);
    for (; i < children.size(); ++i)
        if (children[i]) collect(children[i], toWorld, sink);
}

void SpriteBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible() || !texture_) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    // Counts direct children only. If 40 children each have one child sprite, this frame asks for
    // 40 at a time, total reaches 80, and the next frame asks for 80.
    capacity_ = std::max(capacity_, getChildren().size());
    QuadSink sink{renderer, texture_.get(), program_.get(), blend_, capacity_};
    for (Node* child : getChildren())
        if (child) collect(child, toWorld, sink);
    sink.finish();
    capacity_ = std::max(capacity_, sink.total);
}

}  // namespace eng
