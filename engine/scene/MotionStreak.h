#pragma once
// Textured ribbon that follows the node's position: every time the node has moved at least the
// minimum segment a new point is laid down, and each point fades out over the fade time.
// Points are kept in the parent's space, so the ribbon stays put when only the node moves and
// follows the parent (a shaking layer) as a whole.
// Texture mapping: the image's width spans the ribbon's width (left edge to right edge), its
// height runs along the ribbon, top row at the head (newest point), bottom row at the tail.
// Vertex alpha fades from the head to the tail.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class MotionStreak : public Node {
public:
    // Auto-released streak; `file` goes through the texture cache (with a missing image the
    // ribbon is kept but not drawn). Null on a non-positive fade time or stroke.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, const std::string& file);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture);
    MotionStreak();
    ~MotionStreak() override;
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture);

    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Drawn in the parent's space: the node's own transform is not applied to the ribbon.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    // Forgets every point (the ribbon starts again from the current position).
    void reset();
    unsigned getPointCount() const { return pointCount_; }
    unsigned getMaxPoints() const { return maxPoints_; }
    // Point i, 0 the oldest, in the parent's space.
    const Vec2& getPoint(unsigned i) const { return points_[i]; }
    float getFadeTime() const { return fadeTime_; }
    float getMinSegment() const { return minSeg_; }
    float getStroke() const { return stroke_; }
    void setStroke(float s) { stroke_ = s; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    void setBlendFunc(const BlendFunc& b) { blendFunc_ = b; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

private:
    void removeFadedPoints(float fadeStep);
    // The ribbon as a triangle strip in world points.
    void buildVertices(const AffineTransform& parentToWorld);

    float fadeTime_ = 0;
    float minSeg_ = 0;
    float stroke_ = 0;
    unsigned maxPoints_ = 0;
    unsigned pointCount_ = 0;
    std::vector<Vec2> points_;
    std::vector<float> states_;  // 1 at birth, 0 when faded
    std::vector<Vertex> vertices_;
    size_t vertexCount_ = 0;
    RefPtr<Texture> texture_;
    BlendFunc blendFunc_ = blend::straightAlpha();
};

}  // namespace eng
