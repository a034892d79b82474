#pragma once
// Draws all its child sprites (and their sprite children) with one texture in one draw call,
// with the batch's blend function. Children must be sprites of the batch's texture; other
// nodes added to a batch are not drawn. The quads are written straight into the renderer's
// pending batch.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class SpriteBatch : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // Null when the image cannot be loaded.
    static SpriteBatch* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatch* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);

    SpriteBatch();
    ~SpriteBatch() override;
    bool initWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);
    bool initWithFile(const std::string& file, size_t capacity = kDefaultCapacity);

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setShaderProgram(ShaderProgram* program) { program_ = program; }
    // Quads asked for at creation, or the most the batch has drawn at once: the room it asks
    // the renderer for.
    size_t getCapacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void detachLeavingChildren() override;
    void removeAllChildren(bool cleanup = true) override;

    // Gathers the visible sprites' world quads in drawing order and draws them in one call.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    struct QuadSink;
    void collect(Node* node, const AffineTransform& parentToWorld, QuadSink& sink);

    RefPtr<Texture> texture_;
    RefPtr<ShaderProgram> program_;
    BlendFunc blend_;
    size_t capacity_ = kDefaultCapacity;
};

}  // namespace eng
