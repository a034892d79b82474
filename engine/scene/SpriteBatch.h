#pragma once
// Draws all its child sprites (and their sprite children) with one texture in one draw call,
// with the batch's blend function. Children must be sprites of the batch's texture; other
// nodes added to a batch are not drawn. The quad buffer grows only when the children
// outnumber its capacity.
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
    // Quads the buffer holds without growing.
    size_t getCapacity() const { return quads_.capacity(); }

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void detachLeavingChildren() override;
    void removeAllChildren(bool cleanup = true) override;

    // Gathers the visible sprites' world quads in drawing order and draws them in one call.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void collect(Node* node, const AffineTransform& parentToWorld);

    RefPtr<Texture> texture_;
    RefPtr<ShaderProgram> program_;
    BlendFunc blend_;
    std::vector<Quad> quads_;
};

}  // namespace eng
