#pragma once
// A tapering textured trail behind a moving point: widest at the newest point, closing to a tip
// at the oldest. Drains its tail at a fixed rate and can remove itself once drained.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {
class Texture;
class ShaderProgram;
}  // namespace eng

class Blade : public eng::Node {
public:
    static constexpr float kPointSpacing = 10.0f;
    static constexpr float kDefaultDrain = 0.016666668f;

    // A trail no longer in use is taken again when there is one.
    static Blade* create(const char* textureFile, float stroke, int pointLimit);
    // Makes trails wait for reuse up to `count` kept, ready for this picture and size, so the
    // first crowd of them in battle allocates nothing.
    static void reserve(const char* textureFile, float stroke, int pointLimit, size_t count);
    // Lets go of the trails kept for reuse (end of a battle).
    static void clearKept();
    Blade();
    ~Blade() override;
    bool init(const char* textureFile, float stroke, int pointLimit);

    // Adds a new head point, filling long jumps so points stay under 10 pixels apart.
    void push(const eng::Vec2& p);
    // Removes up to n points from the tail.
    void pop(int n);
    // Drain timer: one tail point; removes the node once drained when clean-up was asked for.
    void popLastOne(float dt);
    // Let the trail drain away and remove itself when it is no longer pushed.
    void autoCleanup();
    // Rebuilds the strip from the path.
    void populateVertices();

    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) override;

    eng::Texture* getTexture() const { return texture_.get(); }
    void setTexture(eng::Texture* texture) {
        texture_.reset(texture);
        textureName_ = nullptr;
    }
    float getStroke() const { return stroke_; }
    void setStroke(float width);
    float getDrainInterval() const { return drainInterval_; }
    void setDrainInterval(float seconds);
    // Colour and opacity are the node's own (white, 255 at creation); they tint the strip.
    void setOpacityModifyRGB(bool) {}
    bool isOpacityModifyRGB() const { return false; }

    int getPointLimit() const { return pointLimit_; }
    bool isCleanupRequested() const { return cleanupRequested_; }
    // Trail points, newest first, in pixels.
    const std::vector<eng::Vec2>& getPath() const { return path_; }
    // Vertices the strip draws with: 2n - 2 for n points, none below 3 points.
    int stripVertexCount() const;
    const eng::Vec2* getVertices() const { return vertices_.data(); }
    const eng::Vec2* getCoordinates() const { return coordinates_.data(); }
    int getColorLocation() const { return colorLocation_; }

private:
    void insertHead(const eng::Vec2& p) { path_.insert(path_.begin(), p); }
    // Back to a new trail's state before init.
    void prepareForReuse();

    eng::RefPtr<eng::Texture> texture_;
    const char* textureName_ = nullptr;  // the name texture_ was looked up by,
    unsigned textureSerial_ = 0;         // on this device
    int pointLimit_ = 0;
    std::vector<eng::Vec2> path_;
    std::vector<eng::Vec2> vertices_;
    std::vector<eng::Vec2> coordinates_;
    bool cleanupRequested_ = false;
    int colorLocation_ = -1;
    float stroke_ = 0;
    float drainInterval_ = 0;
    eng::RefPtr<eng::ShaderProgram> program_;
    std::vector<eng::Vertex> drawBuffer_;
};

// q turned counter-clockwise by theta radians about the pivot c.
eng::Vec2 rotateAroundPivot(const eng::Vec2& q, const eng::Vec2& c, float theta);
