#include "engine/scene/SpriteBatch.h"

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
    for (Node* child : getChildren())
        if (auto* s = spriteOf(child)) s->setBatch(nullptr);
}

bool SpriteBatch::initWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return false;
    setTexture(texture);
    quads_.reserve(capacity > 0 ? capacity : kDefaultCapacity);
    return true;
}

bool SpriteBatch::initWithFile(const std::string& file, size_t capacity) {
    return initWithTexture(TextureCache::instance().addImage(file), capacity);
}

void SpriteBatch::setTexture(Texture* texture) {
    texture_ = texture;
    if (texture) blend_ = texture->normalBlend();
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    if (!child) return;
    if (auto* s = spriteOf(child)) s->setBatch(this);
    Node::addChild(child, z, tag);
}

void SpriteBatch::removeChild(Node* child, bool cleanup) {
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

void SpriteBatch::collect(Node* node, const AffineTransform& parentToWorld) {
    if (!node || !node->isVisible()) return;
    AffineTransform toWorld = node->nodeToParentTransform().then(parentToWorld);
    auto* sprite = spriteOf(node);
    if (!sprite) return;
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // Children below zero first, then the sprite itself, then the rest.
    for (; i < children.size(); ++i) {
        if (!children[i]) continue;
        if (children[i]->getZOrder() >= 0) break;
        collect(children[i], toWorld);
    }
    if (sprite->hasPicture()) {
        quads_.emplace_back();
        sprite->fillWorldQuad(toWorld, quads_.back());
    }
    for (; i < children.size(); ++i)
        if (children[i]) collect(children[i], toWorld);
}

void SpriteBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    quads_.clear();
    for (Node* child : getChildren())
        if (child) collect(child, toWorld);
    if (!quads_.empty() && texture_)
        renderer.drawQuads(texture_.get(), program_.get(), blend_, quads_.data(), quads_.size());
}

}  // namespace eng
